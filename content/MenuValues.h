#pragma once
// The main menu's designer values in one place: its timings and the addresses its links open.
// Addresses are build settings: the defaults below are our own pages, and a build (settings.ini in the
// data folder) or a run (--set links.rateUs=https://…) may point them elsewhere.
#include <string>

#include "platform/core/Settings.h"

namespace Content::MenuValues {

inline constexpr float PlayPulseScale = 0.85f;   // the play button breathes down to this…
inline constexpr float PlayPulseSeconds = 0.75f; // …and back, each way this long
inline constexpr float StageWaitSeconds = 0.05f; // between two items of a staged reveal or hide

struct Link {
    const char* key;
    const char* fallback;

    std::string Address() const { return Engine::Settings::Get(key, fallback); }
};

inline constexpr Link RateUs{"links.rateUs", "https://littlequests.example/rate"};
inline constexpr Link MoreGames{"links.moreGames", "https://littlequests.example/games"};
inline constexpr Link SocialPage{"links.fb", "https://littlequests.example/community"};
inline constexpr Link SocialNews{"links.twitter", "https://littlequests.example/news"};
inline constexpr Link PrivacyPage{"links.privacy", "https://littlequests.example/privacy"};

inline constexpr int NameCharacters = 16; // the longest name the name badge has room for

} // namespace Content::MenuValues
