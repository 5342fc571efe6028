/*
 * Keeps typed settings in memory as text and saves them as one XML file in the writable folder.
 * Each setter turns its value into a type name and a text and stores both through put; the getters
 * convert that text to whatever type the caller asks for. Changes reach the disk when flush runs,
 * which writes a temporary file and renames it over the old one. reload goes the other way: it
 * empties the map, then reads, parses and checks the file, and takes the entries over once all of
 * them have passed. It discards unsaved changes, and the folder in FileUtils must be set before
 * either call.
 */
#include "engine/data/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/data/FileUtils.h"
#include "engine/data/JsonWriter.h"
#include "engine/data/Utf8.h"

// The file:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <settings version="1">
//       <entry key="Scale_Ratio" type="float" value="1"/>
//   </settings>
//
// Keys and values are arbitrary bytes. Before XML escaping, '%', control characters and bytes
// that are not valid UTF-8 are written as %XX, so the file stays well-formed XML whatever a key
// holds, and every value reads back byte for byte.

namespace engine {

namespace {

constexpr const char* kRootElement = "settings";
constexpr const char* kEntryElement = "entry";
constexpr const char* kTemporaryInfix = ".tmp-";
constexpr const char* kDamagedSuffix = ".damaged";

// These names are written to the file and compared when it is loaded. Renaming one makes
// validValueText reject files saved earlier, and reload then sets the whole file aside.
const char* const kTypeBool = "bool";
const char* const kTypeInt = "int";
const char* const kTypeFloat = "float";
const char* const kTypeDouble = "double";
const char* const kTypeString = "string";

// Six significant digits, used for trace lines and not for stored text: 1234567 prints as
// 1.23457e+06.
std::string formatG(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The shortest text that reads back as the same float (at most 9 digits).
std::string formatFloat(float value) {
    char buffer[64];
    // Tries 6, 7 and 8 digits and stops at the first text that parses back to the same float. 0.1f
    // passes at 6 as "0.1"; 16777216 fails at 6 and 7 and passes at 8. NaN equals nothing, itself
    // included, so it drops through to the %.9g below.
    for (int digits = 6; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtof(buffer, nullptr) == value)
            return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

// The shortest text that reads back as the same double (at most 17 digits).
std::string formatDouble(double value) {
    char buffer[64];
    for (int digits = 15; digits < 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value)
            return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The whole text must be a decimal number that fits an int. Leading blanks and a plus sign pass,
// because strtol accepts them; "12x" fails since parsing stops at the x. Empty text is refused
// first, as strtol would leave end on the terminator and it would look like a valid 0.
bool parseWhole(const std::string& text, long& out) {
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    // The range test matters where long is wider than int: 2147483648 fits such a long without an
    // error and is refused here.
    return errno == 0 && *end == '\0' && out >= INT_MIN && out <= INT_MAX;
}

// Unlike the integer overload, overflow is not an error: "1e999" is accepted as infinity. "inf"
// and "nan" pass too, so non-finite values written by the float and double setters can be loaded
// again.
bool parseWhole(const std::string& text, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// The type of the second argument picks the parseWhole overload: long for int, double for float
// and double. An unknown type name matches nothing and gives false.
bool validValueText(const std::string& type, const std::string& text) {
    long whole;
    double real;
    if (type == kTypeBool)
        return text == "true" || text == "false";
    if (type == kTypeInt)
        return parseWhole(text, whole);
    if (type == kTypeFloat || type == kTypeDouble)
        return parseWhole(text, real);
    return type == kTypeString;
}

bool needsPercent(unsigned char c) {
    return c == '%' || c < 0x20 || c == 0x7F;
}

// Copies valid UTF-8 sequences, escaping the XML specials, and writes other bytes as %XX. "50%"
// becomes "50%25" and a lone 0xFF becomes "%FF". A line break becomes "%0A", since an XML parser
// may turn a raw one inside an attribute into something else.
std::string encodeText(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        size_t next = pos;
        char32_t codePoint;
        if (!needsPercent(c) && decodeUtf8(text, next, codePoint)) {
            // Copies the whole sequence from pos to next. The specials are ASCII, so bytes of a
            // multi-byte character take the default branch. The loop leaves pos at next, so the
            // continue must not advance it again.
            for (; pos < next; ++pos) {
                switch (text[pos]) {
                    case '&':
                        out += "&amp;";
                        break;
                    case '<':
                        out += "&lt;";
                        break;
                    case '>':
                        out += "&gt;";
                        break;
                    case '"':
                        out += "&quot;";
                        break;
                    case '\'':
                        out += "&apos;";
                        break;
                    default:
                        out += text[pos];
                }
            }
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
        ++pos;
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes the %XX part of encodeText (the XML parser has already undone the entities).
bool decodeText(const char* encoded, std::string& out) {
    out.clear();
    for (const char* p = encoded; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const int high = hexDigit(p[1]);
        // The second digit is read only after the first proved valid. With a '%' at the very end,
        // p[1] is the terminator and p[2] would lie beyond the string.
        const int low = high < 0 ? -1 : hexDigit(p[2]);
        if (low < 0)
            return false;
        // "%41" gives 4 * 16 + 1 = 65, the letter A. Skipping two here and one in the loop header
        // moves past all three characters.
        out += static_cast<char>(high * 16 + low);
        p += 2;
    }
    return true;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A call
// interrupted by a signal is repeated; on any other error errno is left for the caller's message.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable: without it a power cut may bring back the old file.
void syncFolder(const std::string& folder) {
    // Best effort: the new file is already in place, so a failure here is not reported.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files left by a process that died while flushing; they never hold the only copy.
void removeStaleTemporaries(const std::string& folder) {
    const std::string prefix = std::string(SettingsStore::kFileName) + kTemporaryInfix;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

bool readWholeFile(const std::string& path, std::string& out, std::string& reason) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    out.clear();
    char buffer[16 * 1024];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, count);
    // The read loop ends the same way at end of file and on an error; ferror tells them apart and
    // must be asked before fclose.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok)
        reason = "read error";
    return ok;
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

// The pointer refers into the map and becomes invalid when reload clears it.
const SettingsStore::Entry* SettingsStore::find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// Bool and string entries are true only for the exact text "true", so the string "1" reads as
// false. Numbers are true when not zero.
bool SettingsStore::getBoolForKey(const std::string& key) const {
    const Entry* entry = find(key);
    if (!entry)
        return false;
    if (entry->type == kTypeBool || entry->type == kTypeString)
        return entry->text == "true";
    return std::strtod(entry->text.c_str(), nullptr) != 0.0;
}

int SettingsStore::getIntegerForKey(const std::string& key) const {
    const Entry* entry = find(key);
    if (!entry)
        return 0;
    if (entry->type == kTypeBool)
        return entry->text == "true" ? 1 : 0;
    if (entry->type == kTypeFloat || entry->type == kTypeDouble) {
        const double value = std::strtod(entry->text.c_str(), nullptr);
        // NaN fails both comparisons below, and converting it or an out-of-range double to int is
        // undefined. So NaN gives 0, 1e10 gives INT_MAX, and values in range are cut toward zero:
        // -2.7 gives -2.
        if (std::isnan(value))
            return 0;
        if (value <= INT_MIN)
            return INT_MIN;
        if (value >= INT_MAX)
            return INT_MAX;
        return static_cast<int>(value);
    }
    // Int and string entries land here. A string is read as far as it is a number: "12abc" gives
    // 12, "abc" gives 0.
    return std::atoi(entry->text.c_str());
}

float SettingsStore::getFloatForKey(const std::string& key) const {
    const Entry* entry = find(key);
    if (!entry)
        return 0.0f;
    // The text "true" would parse as 0, so bools are converted by hand.
    if (entry->type == kTypeBool)
        return entry->text == "true" ? 1.0f : 0.0f;
    return std::strtof(entry->text.c_str(), nullptr);
}

double SettingsStore::getDoubleForKey(const std::string& key) const {
    const Entry* entry = find(key);
    if (!entry)
        return 0.0;
    if (entry->type == kTypeBool)
        return entry->text == "true" ? 1.0 : 0.0;
    return std::strtod(entry->text.c_str(), nullptr);
}

// Returns the stored text whatever the type, so a bool reads as "true" or "false". A missing key
// and an empty string look alike.
std::string SettingsStore::getStringForKey(const std::string& key) const {
    const Entry* entry = find(key);
    return entry ? entry->text : std::string();
}

// Replaces type and text together, so a key may change its type. The trace gets its own shorter
// form of the value, while the map keeps the exact one.
void SettingsStore::put(const std::string& key, const std::string& type, const std::string& text,
                        const std::string& traceValue) {
    entries_[key] = Entry{type, text};
    trace("store", "set " + key + " " + type + " " + traceValue);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    const char* text = value ? "true" : "false";
    put(key, kTypeBool, text, text);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    put(key, kTypeInt, std::to_string(value), formatG(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    put(key, kTypeFloat, formatFloat(value), formatG(value));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    put(key, kTypeDouble, formatDouble(value), formatG(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    put(key, kTypeString, value, traceQuote(value));
}

std::string SettingsStore::serialise() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    out += kRootElement;
    out += " version=\"1\">\n";
    for (const auto& [key, entry] : entries_) {
        out += "    <";
        out += kEntryElement;
        // The type goes out unescaped: it comes from the constants above or has passed
        // validValueText on loading.
        out += " key=\"" + encodeText(key) + "\" type=\"" + entry.type + "\" value=\"" +
               encodeText(entry.text) + "\"/>\n";
    }
    out += "</";
    out += kRootElement;
    out += ">\n";
    return out;
}

// The old file stays whole until the rename, so a failure at any step leaves the previous settings
// readable. The values stay in memory and a later flush writes them all again.
bool SettingsStore::flush() {
    trace("store", "flush");
    const std::string folder = FileUtils::getInstance().getWritablePath();
    const std::string path = folder + kFileName;
    // The temporary file sits in the same folder because rename replaces a file in one step only
    // within one file system. mkstemp overwrites the six X characters in place with a unique
    // ending.
    std::string temporary = path + kTemporaryInfix + "XXXXXX";
    const std::string data = serialise();

    std::string failure;
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        failure = std::string("cannot create a temporary file: ") + std::strerror(errno);
    } else {
        // The data must reach the disk before the rename; otherwise a power cut could leave the
        // new name on an incomplete file. Each failure text is built before the next system call
        // can change errno.
        if (!writeAll(fd, data) || ::fsync(fd) != 0) {
            failure = std::string("cannot write: ") + std::strerror(errno);
            ::close(fd);
        } else if (::close(fd) != 0) {
            failure = std::string("cannot write: ") + std::strerror(errno);
        } else if (::rename(temporary.c_str(), path.c_str()) != 0) {
            failure = std::string("cannot replace the old file: ") + std::strerror(errno);
        }
        if (!failure.empty())
            ::unlink(temporary.c_str());
    }
    if (!failure.empty()) {
        // One line per run of failures: the game flushes after every write.
        if (!flushFailing_)
            log("Cannot save settings to \"%s\": %s", path.c_str(), failure.c_str());
        flushFailing_ = true;
        return false;
    }
    syncFolder(folder);
    flushFailing_ = false;
    return true;
}

// Any bad entry rejects the whole file. Entries read before it are already in out, so the caller
// must drop out on failure. A key that appears twice keeps its last value.
bool SettingsStore::parse(const std::string& xml, std::map<std::string, Entry>& out,
                          std::string& reason) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        reason = std::string("not well-formed XML: ") + document.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || std::strcmp(root->Name(), kRootElement) != 0) {
        reason = std::string("no <") + kRootElement + "> element";
        return false;
    }
    int line = 0;
    for (auto* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        line = element->GetLineNum();
        const char* key = element->Attribute("key");
        const char* type = element->Attribute("type");
        const char* value = element->Attribute("value");
        Entry entry;
        std::string decodedKey;
        // The null checks come before decodeText, which reads its argument without testing it.
        if (std::strcmp(element->Name(), kEntryElement) != 0 || !key || !type || !value ||
            !decodeText(key, decodedKey) || !decodeText(value, entry.text)) {
            reason = "bad entry on line " + std::to_string(line);
            return false;
        }
        entry.type = type;
        if (!validValueText(entry.type, entry.text)) {
            reason = "bad " + entry.type + " value on line " + std::to_string(line);
            return false;
        }
        out[decodedKey] = std::move(entry);
    }
    return true;
}

void SettingsStore::reload() {
    entries_.clear();
    flushFailing_ = false;
    const std::string folder = FileUtils::getInstance().getWritablePath();
    const std::string path = folder + kFileName;
    removeStaleTemporaries(folder);

    struct stat info;
    // A missing file is the normal first start and is not logged. Other stat errors go on to the
    // read, which supplies the reason for the log.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return;

    std::string xml;
    std::string reason;
    std::map<std::string, Entry> loaded;
    // Parsing into a separate map keeps entries_ empty when the file turns out bad halfway.
    if (readWholeFile(path, xml, reason) && parse(xml, loaded, reason)) {
        entries_ = std::move(loaded);
        return;
    }
    // Keep the unreadable file for whoever wants to look at it, out of the way of the next flush.
    const std::string damaged = path + kDamagedSuffix;
    // The rename replaces a damaged file set aside earlier, so the latest one is kept.
    if (::rename(path.c_str(), damaged.c_str()) == 0) {
        log("Settings file \"%s\" cannot be read (%s); set aside as \"%s\", starting empty",
            path.c_str(), reason.c_str(), damaged.c_str());
    } else {
        log("Settings file \"%s\" cannot be read (%s) nor set aside (%s); starting empty",
            path.c_str(), reason.c_str(), std::strerror(errno));
    }
}

// Keys and strings pass through appendJsonString, which replaces invalid UTF-8, so this dump can
// lose bytes that the XML file preserves.
std::string SettingsStore::toJson() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, entry] : entries_) {
        if (!first)
            out += ',';
        first = false;
        appendJsonString(out, key);
        out += ':';
        // Numbers are printed from their values: a file may write them in forms JSON has no
        // place for ("+5", " 7", "01.9", "0x1p3").
        if (entry.type == kTypeString) {
            appendJsonString(out, entry.text);
        } else if (entry.type == kTypeBool) {
            out += entry.text;
        } else if (entry.type == kTypeInt) {
            out += std::to_string(std::strtol(entry.text.c_str(), nullptr, 10));
        } else {
            // JSON has no NaN or infinity.
            if (entry.type == kTypeFloat) {
                const float value = std::strtof(entry.text.c_str(), nullptr);
                out += std::isfinite(value) ? formatFloat(value) : "null";
            } else {
                const double value = std::strtod(entry.text.c_str(), nullptr);
                out += std::isfinite(value) ? formatDouble(value) : "null";
            }
        }
    }
    out += '}';
    return out;
}

}  // namespace engine
