/*
 * Computes the scale factors Qt would give each X11 screen from the dots per inch and Qt's
 * environment variables. The text and XSETTINGS readers turn raw input into optional numbers,
 * where empty means unset or unreadable. QtScreenScales combines these with the screens in three
 * passes: geometry as the screens are made, geometry again as each factor from the environment is
 * set, then the final factors. QtLogicalArea and QtDevicePixelSize apply the result to one screen,
 * so they need the scale computed for that same screen.
 */
#include "platform/x11screen/QtScaling.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>

namespace brennix {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// A whole number the way Qt reads one (QByteArray::toInt, qEnvironmentVariableIntValue):
// white space around it, a sign, and with base 0 a "0x" or "0" prefix for hex or octal.
std::optional<int> QtInt(std::string_view text, bool prefixedBase) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // With a prefix allowed, "0x10" gives 16 and "010" gives 8. A lone "0" stays decimal, since
    // stripping it would leave no digits, and "0x" without digits goes to the octal branch and
    // fails on the "x".
    if (prefixedBase && text.size() > 1 && text[0] == '0') {
        if ((text[1] == 'x' || text[1] == 'X') && text.size() > 2) {
            base = 16;
            text.remove_prefix(2);
        } else {
            base = 8;
            text.remove_prefix(1);
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be used up, so "96dpi" is refused rather than read as 96.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    value = negative ? -value : value;
    // The number is held in a wider type until here, because the magnitude of the smallest int
    // does not fit an int before the sign is applied.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// qEnvironmentVariableIntValue refuses values longer than any int can be written in octal.
std::optional<int> EnvInt(const std::optional<std::string>& value) {
    // For a 32-bit unsigned this is (32 + 2) / 3 + 2 = 13 characters. The length is taken before
    // trimming, so white space counts towards it.
    constexpr std::size_t kLongest = (std::numeric_limits<unsigned>::digits + 2) / 3 + 2;
    if (!value.has_value() || value->size() > kLongest) {
        return std::nullopt;
    }
    return QtInt(*value, true);
}

// A decimal number as QString::toDouble reads one in the C locale; infinities and NaN, which
// would make every size infinite, are refused.
std::optional<double> QtDouble(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars does not accept a leading plus, so it is taken off here; "+-1" would then
    // pass as -1 and is refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    // Keeps out words such as "inf" and "nan", which std::from_chars would accept. "-inf" gets
    // past this test and is caught by isfinite below.
    if (text.empty() || (!std::isdigit(static_cast<unsigned char>(text.front())) &&
                         text.front() != '.' && text.front() != '-')) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Equal within one part in 10^12 of the smaller magnitude, so products that miss 1 by a rounding
// error still count as 1. Against 0 only 0 itself is equal.
bool FuzzyCompare(double a, double b) {
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int QtRound(double d) {
    return d >= 0.0 ? int(d + 0.5) : int(d - 0.5);
}

enum class Rounding { Round, Ceil, Floor, RoundPreferFloor, PassThrough };

// Names match without regard to case; an unset or unknown policy leaves the factors as they are.
Rounding RoundingPolicy(const std::optional<std::string>& text) {
    static constexpr std::pair<std::string_view, Rounding> kNames[] = {
        {"Round", Rounding::Round},
        {"Ceil", Rounding::Ceil},
        {"Floor", Rounding::Floor},
        {"RoundPreferFloor", Rounding::RoundPreferFloor},
        {"PassThrough", Rounding::PassThrough}};
    if (text.has_value()) {
        for (const auto& [name, policy] : kNames) {
            if (EqualNoCase(*text, name)) {
                return policy;
            }
        }
    }
    return Rounding::PassThrough;
}

double RoundFactor(double raw, Rounding policy) {
    double rounded = raw;
    switch (policy) {
    case Rounding::Round:
        rounded = QtRound(raw);
        break;
    case Rounding::Ceil:
        rounded = std::ceil(raw);
        break;
    case Rounding::Floor:
        rounded = std::floor(raw);
        break;
    case Rounding::RoundPreferFloor:
        // Rounds up only from a fraction of 0.75: 1.5 gives 1, 1.75 gives 2.
        rounded = raw - std::floor(raw) < 0.75 ? std::floor(raw) : std::ceil(raw);
        break;
    case Rounding::PassThrough:
        break;
    }
    // The lower limit holds for each policy, PassThrough included, so a raw factor of 0.5 becomes
    // 1.
    return std::max(rounded, 1.0);
}

constexpr double kBaseDpi = 96;

double RawFactor(const NativeScreen& screen, std::optional<int> xftDpi, bool physical,
                 std::optional<int> fontDpi) {
    // Physical density takes precedence: the forced and the font values are not looked at in this
    // branch. The dots per millimetre of both directions are averaged and turned into dots per
    // inch, 25.4 millimetres each. A screen without a usable physical size gets 1.
    if (physical) {
        const double dpi =
            (screen.height / screen.heightMm + screen.width / screen.widthMm) * (25.4 * 0.5);
        if (!std::isfinite(dpi) || screen.widthMm <= 0 || screen.heightMm <= 0) {
            return 1;
        }
        return QtRound(dpi) / kBaseDpi;
    }
    int dpi = xftDpi.value_or(0) > 0 ? *xftDpi : static_cast<int>(kBaseDpi);
    // A font value above 0 replaces the forced one. With 144 forced and no font value the factor
    // is 144 / 96 = 1.5; a font value of 120 makes it 1.25.
    if (fontDpi.value_or(0) > 0) {
        dpi = *fontDpi;
    }
    return dpi / kBaseDpi;
}

struct ScreenFactorSpec {
    std::optional<std::string> name;
    double factor = 1;
};

// "1.5;2" (in the order of the screens) or "DP-1=1.5;HDMI-1=2"; entries that are no positive
// number are dropped.
std::vector<ScreenFactorSpec> ParseScreenFactors(std::string_view spec) {
    std::vector<ScreenFactorSpec> specs;
    while (true) {
        const std::size_t semicolon = spec.find(';');
        const std::string_view entry = spec.substr(0, semicolon);
        // The last equals sign splits the entry, so a screen name may contain one itself.
        const std::size_t equals = entry.rfind('=');
        const std::optional<double> factor =
            QtDouble(equals == std::string_view::npos ? entry : entry.substr(equals + 1));
        if (factor.has_value() && *factor > 0) {
            ScreenFactorSpec parsed;
            if (equals != std::string_view::npos) {
                parsed.name = std::string(entry.substr(0, equals));
            }
            parsed.factor = *factor;
            specs.push_back(std::move(parsed));
        }
        // A dropped entry leaves no gap in the list, so in "x;2" the 2 becomes the first entry and
        // goes to the first screen.
        if (semicolon == std::string_view::npos) {
            return specs;
        }
        spec.remove_prefix(semicolon + 1);
    }
}

} // namespace

QtScalingEnvironment QtScalingEnvironment::FromProcess() {
    // Keeps a variable that is set but empty apart from one that is not set.
    const auto read = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    QtScalingEnvironment env;
    env.enableHighDpiScaling = read("QT_ENABLE_HIGHDPI_SCALING");
    env.scaleFactor = read("QT_SCALE_FACTOR");
    env.screenScaleFactors = read("QT_SCREEN_SCALE_FACTORS");
    env.roundingPolicy = read("QT_SCALE_FACTOR_ROUNDING_POLICY");
    env.usePhysicalDpi = read("QT_USE_PHYSICAL_DPI");
    env.fontDpi = read("QT_FONT_DPI");
    return env;
}

// Goes through all lines, and each readable value replaces the one before. The key must start the
// line and be followed by exactly a colon and a tab. A matching line with an unreadable value
// leaves the earlier result in place.
std::optional<int> XftDpiFromResources(std::string_view resources) {
    constexpr std::string_view kKey = "Xft.dpi:\t";
    std::optional<int> dpi;
    while (!resources.empty()) {
        const std::size_t newline = resources.find('\n');
        const std::string_view line = resources.substr(0, newline);
        if (line.substr(0, kKey.size()) == kKey) {
            const std::string_view text = line.substr(kKey.size());
            if (const std::optional<int> value = QtInt(text, false)) {
                dpi = value;
            } else if (const std::optional<double> fraction = QtDouble(text);
                       fraction.has_value() &&
                       std::abs(*fraction) < std::numeric_limits<int>::max() / 2) {
                // Some desktops write the value with a fraction; Qt rounds it.
                dpi = QtRound(*fraction);
            }
        }
        if (newline == std::string_view::npos) {
            break;
        }
        resources.remove_prefix(newline + 1);
    }
    return dpi;
}

std::optional<int> XSettingsDpi(std::string_view settings) {
    // The XSETTINGS property layout of protocol version 0.5, read with Qt's bounds: a setting whose
    // length runs past the end stops the reading, and of settings with the same name the one
    // with the highest serial counts.
    if (settings.size() < 12 || (settings[0] != 0 && settings[0] != 1)) {
        return std::nullopt;
    }
    const bool bigEndian = settings[0] == 1;
    // Reads an unsigned number from the most significant byte down, whichever order the data use.
    // It checks no bounds itself, so each call needs a size test first. The cast to an unsigned
    // byte keeps values from 0x80 up from being sign-extended into the higher bits.
    const auto card = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const auto byte = static_cast<std::uint8_t>(
                settings[at + static_cast<std::size_t>(bigEndian ? i : bytes - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    };
    // Names and strings are filled up to a multiple of four bytes, so 7 bytes of "Xft/DPI" take 8.
    const auto padded = [](std::size_t length) { return (length + 3) / 4 * 4; };
    const std::uint32_t count = card(8, 4);
    std::size_t at = 12;
    // Padding can carry the position past the end, and then this is false even for a length of 0.
    // Each break leaves the loop with the value found so far.
    const auto fits = [&](std::size_t length) { return at + length <= settings.size(); };
    int dpiSerial = -1;
    std::optional<int> dpi;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!fits(4)) {
            break;
        }
        const auto type = static_cast<std::uint8_t>(settings[at]);
        const std::size_t nameLength = card(at + 2, 2);
        at += 4;
        if (!fits(nameLength)) {
            break;
        }
        const std::string_view name = settings.substr(at, nameLength);
        at += padded(nameLength);
        if (!fits(4)) {
            break;
        }
        const auto serial = static_cast<std::int32_t>(card(at, 4));
        at += 4;
        std::optional<int> value;
        // Type 0 is a whole number, 1 a string and 2 a colour of 8 bytes. The colour is stepped
        // over only to reach the next setting and gives no value.
        if (type == 0) {
            if (!fits(4)) {
                break;
            }
            value = static_cast<std::int32_t>(card(at, 4));
            at += 4;
        } else if (type == 1) {
            if (!fits(4)) {
                break;
            }
            const auto length = static_cast<std::int32_t>(card(at, 4));
            at += 4;
            if (length < 0 || !fits(static_cast<std::size_t>(length))) {
                break;
            }
            value = QtInt(settings.substr(at, static_cast<std::size_t>(length)), false);
            at += padded(static_cast<std::size_t>(length));
        } else if (type == 2) {
            if (!fits(8)) {
                break;
            }
            at += 8;
        }
        // Starting from -1 lets a serial of 0 count, and on a tie the earlier setting stays. A
        // later serial without a readable number clears the result. An integer of 147456 gives
        // 147456 / 1024 = 144.
        if (name == "Xft/DPI" && serial > dpiSerial) {
            dpiSerial = serial;
            dpi = value.has_value() ? std::optional<int>(*value / 1024) : std::nullopt;
        }
    }
    return dpi;
}

std::vector<QtScreenScale> QtScreenScales(const std::vector<NativeScreen>& screens,
                                          std::optional<int> xftDpi,
                                          const QtScalingEnvironment& env) {
    // Scaling by dots per inch is on unless the variable reads as 0 or less; unset or unreadable
    // text leaves it on. The physical density is the reverse and needs a number above 0.
    const bool usePlatformDpi = EnvInt(env.enableHighDpiScaling).value_or(1) > 0;
    const bool physical = EnvInt(env.usePhysicalDpi).value_or(0) > 0;
    const std::optional<int> fontDpi = EnvInt(env.fontDpi);
    const Rounding rounding = RoundingPolicy(env.roundingPolicy);
    std::optional<double> global = env.scaleFactor ? QtDouble(*env.scaleFactor) : std::nullopt;
    // Qt would divide by a factor of 0 or less; such a value is ignored here.
    if (global.has_value() && *global <= 0) {
        global.reset();
    }
    const double globalFactor = global.value_or(1);
    const bool globalActive = !FuzzyCompare(globalFactor, 1);

    // The factors of QT_SCREEN_SCALE_FACTORS, rounded like the others, stick to the screen's
    // name; they count only once one of them is not 1.
    std::map<std::string, double> byName;
    std::map<std::size_t, double> byIndex;
    bool screenFactorSet = false;
    // The screen's part of the scale, without the global factor. It looks at screenFactorSet at
    // the time of the call, so the same screen can get another answer later in this function. A
    // factor from the environment replaces the one from the dots per inch; they are not
    // multiplied.
    const auto subfactor = [&](std::size_t index) {
        if (screenFactorSet) {
            const NativeScreen& screen = screens[index];
            if (screen.name.empty()) {
                if (const auto it = byIndex.find(index); it != byIndex.end()) {
                    return it->second;
                }
            } else if (const auto it = byName.find(screen.name); it != byName.end()) {
                return it->second;
            }
        }
        if (usePlatformDpi) {
            return RoundFactor(RawFactor(screens[index], xftDpi, physical, fontDpi), rounding);
        }
        return 1.0;
    };

    // Qt computes a screen's geometry when it makes the screen and again when it sets the
    // screen's factor from the environment, each time with the state of that moment; a factor
    // of 1 set before another one switched the factors on leaves the geometry of that moment.
    bool active = globalActive || usePlatformDpi;
    std::vector<QtScreenScale> scales(screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        scales[i].geometryFactor = active ? globalFactor * subfactor(i) : 1.0;
    }
    // The flags and the map entry must be set before the geometry is computed, because subfactor
    // reads them. With 144 dots per inch, default rounding and "1;2" for two differently named
    // screens, the first keeps a geometry factor of 1.5, as no factor other than 1 has been set
    // yet; the second gets 2. The first screen's final factor is then 1.
    const auto setFactor = [&](std::size_t index, double factor) {
        if (!FuzzyCompare(factor, 1)) {
            screenFactorSet = true;
            active = true;
        }
        if (screens[index].name.empty()) {
            byIndex[index] = factor;
        } else {
            byName[screens[index].name] = factor;
        }
        scales[index].geometryFactor = active ? globalFactor * subfactor(index) : 1.0;
    };
    if (env.screenScaleFactors.has_value()) {
        std::size_t position = 0;
        for (const ScreenFactorSpec& spec : ParseScreenFactors(*env.screenScaleFactors)) {
            const double factor = RoundFactor(spec.factor, rounding);
            if (!spec.name.has_value()) {
                if (position < screens.size()) {
                    setFactor(position, factor);
                }
            } else {
                const auto named =
                    std::find_if(screens.begin(), screens.end(),
                                 [&spec](const NativeScreen& s) { return s.name == *spec.name; });
                if (named != screens.end()) {
                    setFactor(static_cast<std::size_t>(named - screens.begin()), factor);
                }
            }
            // Named entries advance the position too, so in "DP-1=1.5;2" the 2 goes to the second
            // screen.
            ++position;
        }
    }

    bool platformDpiActive = false;
    std::vector<double> subfactors;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        subfactors.push_back(subfactor(i));
        platformDpiActive =
            platformDpiActive || (usePlatformDpi && !FuzzyCompare(subfactors.back(), 1));
    }
    // Narrower than the value used for the geometry: the dots per inch count only if they give
    // some screen a factor other than 1. It needs all subfactors, hence the separate loop below. A
    // global factor of 2 on a screen with 1.5 gives 3.
    active = globalActive || screenFactorSet || platformDpiActive;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        scales[i].factor = active ? globalFactor * subfactors[i] : 1.0;
    }
    return scales;
}

// Starts at 1, so an empty list, or a global factor of 0.5 that leaves all screens below 1, still
// gives 1.
double QtDevicePixelRatio(const std::vector<QtScreenScale>& scales) {
    double ratio = 1;
    for (const QtScreenScale& scale : scales) {
        ratio = std::max(ratio, scale.factor);
    }
    return ratio;
}

MonitorArea QtLogicalArea(const NativeScreen& screen, const QtScreenScale& scale) {
    // Uses the factor the geometry was last computed with, which must not be 0. A width of 2560 at
    // 1.5 gives 1706.67, rounded to 1707.
    const double inverse = 1.0 / scale.geometryFactor;
    return {screen.x, screen.y, QtRound(screen.width * inverse), QtRound(screen.height * inverse)};
}

ScreenSize QtDevicePixelSize(const NativeScreen& screen, const QtScreenScale& scale) {
    // Goes through the rounded logical size on purpose, so the result can differ from the screen's
    // real pixels: 2560 at 1.5 becomes 1707 and then 2560.5, rounded to 2561.
    const MonitorArea area = QtLogicalArea(screen, scale);
    return {QtRound(area.width * scale.factor), QtRound(area.height * scale.factor)};
}

} // namespace brennix
