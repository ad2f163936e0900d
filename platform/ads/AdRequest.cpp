/*
 * Builds an advert request through chained calls, each changing the builder's own request and
 * returning the builder. Unusable values are logged and skipped so that the chain can go on.
 */
#include "platform/ads/AdRequest.h"

#include "platform/core/Debug.h"

namespace Engine {

bool AdDate::IsValid() const {
    // The month is checked here before it is used as an index below.
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 is not. So 29 February 2024 passes with a last day of 29,
    // and in 2023 it fails against 28.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

AdRequestBuilder& AdRequestBuilder::AddTestDevice(const std::string& deviceId) {
    request_.testDevices_.push_back(deviceId);
    return *this;
}

AdRequestBuilder& AdRequestBuilder::AddKeyword(const std::string& keyword) {
    request_.keywords_.push_back(keyword);
    return *this;
}

AdRequestBuilder& AdRequestBuilder::SetGender(AdGender gender) {
    request_.gender_ = gender;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::SetBirthday(AdDate birthday) {
    // A rejected date leaves a birthday set earlier in place.
    if (!birthday.IsValid()) {
        Debug::LogWarning("Advert request: birthday " + std::to_string(birthday.year) + "-" +
                          std::to_string(birthday.month) + "-" + std::to_string(birthday.day) +
                          " is not a date; it is not sent");
        return *this;
    }
    request_.birthday_ = birthday;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool childDirected) {
    // Passing false is stored as an answer, distinct from never calling this.
    request_.childDirected_ = childDirected;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::AddExtra(const std::string& key, const std::string& value) {
    if (key.empty()) {
        Debug::LogWarning("Advert request: an extra value without a key ('" + value + "') is not sent");
        return *this;
    }
    request_.extras_[key] = value;
    return *this;
}

} // namespace Engine
