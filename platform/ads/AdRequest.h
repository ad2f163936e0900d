#pragma once
// What the game sends with every load of network A. The test network keeps every value it was given,
// so tests can check exactly what a real network would have been told.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Network A's gender list: the numbers are what the network's wire format uses.
enum class AdGender { Unknown = 0, Male = 1, Female = 2 };

struct AdDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31, checked against the month
    constexpr bool operator==(const AdDate&) const = default;
    bool IsValid() const;
};

class AdRequestBuilder;

class AdRequest {
public:
    using Builder = AdRequestBuilder;

    const std::vector<std::string>& TestDevices() const { return testDevices_; }
    const std::vector<std::string>& Keywords() const { return keywords_; }
    std::optional<AdGender> Gender() const { return gender_; }
    std::optional<AdDate> Birthday() const { return birthday_; }
    // Empty when the request does not say either way.
    std::optional<bool> ChildDirected() const { return childDirected_; }
    const std::map<std::string, std::string>& Extras() const { return extras_; }

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    std::optional<AdGender> gender_;
    std::optional<AdDate> birthday_;
    std::optional<bool> childDirected_;
    std::map<std::string, std::string> extras_;

    friend class AdRequestBuilder;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddTestDevice(const std::string& deviceId);
    AdRequestBuilder& AddKeyword(const std::string& keyword);
    AdRequestBuilder& SetGender(AdGender gender);
    // A date that does not exist is logged and not sent.
    AdRequestBuilder& SetBirthday(AdDate birthday);
    AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected);
    // An empty key is logged and not sent; a repeated key keeps the last value.
    AdRequestBuilder& AddExtra(const std::string& key, const std::string& value);
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

} // namespace Engine
