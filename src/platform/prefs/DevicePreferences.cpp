/*
 * Holds typed values in an in-memory map and moves them to and from a JSON file in which each
 * key's value is a one-member object tagged with its type. Construction fills the map through
 * Load, the getters and setters touch just the map, and Save turns the whole map back into text.
 * Save writes that text to a temporary file next to the real one and renames it over the old file.
 * The process-wide store and its chosen directory sit in two static slots, which Instance,
 * SetDirectory and ResetInstance share.
 */
#include "platform/prefs/DevicePreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Singletons.h"

namespace platform {

namespace json = boost::json;

namespace {

// One member per key; its value names the type: {"s": text}, {"i": int}, {"f": float}.
// Floats that JSON cannot hold as numbers are written as "nan", "inf" or "-inf".
constexpr const char* kString = "s";
constexpr const char* kInt = "i";
constexpr const char* kFloat = "f";

// The static is built on the first call, so code that runs during static initialization can use it
// too. It returns a reference so that callers can fill or empty the slot itself.
std::unique_ptr<DevicePreferences>& InstanceSlot() {
    static std::unique_ptr<DevicePreferences> instance;
    return instance;
}

std::filesystem::path& DirectorySlot() {
    static std::filesystem::path directory;
    return directory;
}

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Owns one descriptor and closes it on scope exit. A negative number from a failed open is
// accepted and never closed by the destructor, so the caller must check Get(). Copying is off
// because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    // Closing reports write-back errors that a silent close in the destructor would hide.
    void Close(const std::string& what) {
        int fd = _fd;
        // Given up before the close call: if that fails and throws, the destructor must not close
        // the number again, as it may by then belong to another file.
        _fd = -1;
        if (::close(fd) != 0) ThrowErrno(what);
    }

private:
    int _fd;
};

void WriteAll(int fd, const std::string& data, const std::string& what) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // A write may take fewer bytes than asked. With 10 bytes left and 4 taken, p moves on by 4
        // and the loop tries the remaining 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(what);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void CreateDirectoryForOwner(const std::filesystem::path& directory) {
    std::error_code ec;
    if (std::filesystem::is_directory(directory, ec)) return;
    if (directory.has_parent_path()) std::filesystem::create_directories(directory.parent_path());
    // Only this last level gets mode 0700; missing parents get the default mode, and an existing
    // directory keeps its own. EEXIST is accepted because another process may create the directory
    // after the check above.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno("mkdir " + directory.string());
}

json::value EncodeFloat(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return static_cast<double>(value);
}

// Reverses EncodeFloat and also takes a plain integer such as 3. On false, `out` is left
// untouched.
bool DecodeFloat(const json::value& v, float& out) {
    if (v.is_double()) {
        out = static_cast<float>(v.get_double());
    } else if (v.is_int64()) {
        out = static_cast<float>(v.get_int64());
    } else if (v.is_string()) {
        const auto& s = v.get_string();
        if (s == "nan")
            out = NAN;
        else if (s == "inf")
            out = INFINITY;
        else if (s == "-inf")
            out = -INFINITY;
        else
            return false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// _file is built from the member, not from the moved-from parameter. This relies on _directory
// being declared before _file in the class.
DevicePreferences::DevicePreferences(std::filesystem::path directory)
    : _directory(std::move(directory)), _file(_directory / FILE_NAME) {
    Load();
}

DevicePreferences& DevicePreferences::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        std::filesystem::path directory = DirectorySlot();
        if (directory.empty()) directory = engine::Application::persistentDataPath();
        if (directory.empty()) throw std::logic_error("DevicePreferences: no directory set");
        slot = std::make_unique<DevicePreferences>(directory);
        engine::Singletons::RegisterReset([] { ResetInstance(); });
    }
    return *slot;
}

// Destroys the current store, so a reference obtained from Instance() earlier must not be used
// afterwards. ResetInstance does the same.
void DevicePreferences::SetDirectory(std::filesystem::path directory) {
    DirectorySlot() = std::move(directory);
    InstanceSlot().reset();
}

void DevicePreferences::ResetInstance() {
    DirectorySlot().clear();
    InstanceSlot().reset();
}

bool DevicePreferences::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void DevicePreferences::DeleteKey(const std::string& key) {
    _values.erase(key);
}

void DevicePreferences::DeleteAll() {
    _values.clear();
}

template <class T>
T DevicePreferences::Get(const std::string& key, T defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // No conversion between types: after SetInt("a", 3), GetFloat("a", 0.5f) answers 0.5.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

std::string DevicePreferences::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get<std::string>(key, defaultValue);
}

int DevicePreferences::GetInt(const std::string& key, int defaultValue) const {
    return Get<int>(key, defaultValue);
}

float DevicePreferences::GetFloat(const std::string& key, float defaultValue) const {
    return Get<float>(key, defaultValue);
}

// Like the other setters, this replaces the key's old value together with its type.
void DevicePreferences::SetString(const std::string& key, std::string value) {
    _values[key] = std::move(value);
}

void DevicePreferences::SetInt(const std::string& key, int value) {
    _values[key] = value;
}

void DevicePreferences::SetFloat(const std::string& key, float value) {
    _values[key] = value;
}

void DevicePreferences::Load() {
    // Cleared first, so each early return below leaves an empty store.
    _values.clear();
    std::ifstream in(_file, std::ios::binary);
    if (!in) return;
    std::stringstream buffer;
    buffer << in.rdbuf();

    boost::system::error_code ec;
    json::value root = json::parse(buffer.str(), ec);
    if (ec || !root.is_object()) return;

    for (const auto& member : root.get_object()) {
        // A malformed entry is skipped by itself and the others still load. The next Save then
        // drops it from the file, since only the map is written.
        if (!member.value().is_object()) continue;
        const auto& entry = member.value().get_object();
        if (entry.size() != 1) continue;
        const auto& [tag, v] = *entry.begin();
        std::string key(member.key());
        if (tag == kString && v.is_string()) {
            // The range check comes before the narrowing cast: an "i" of 3000000000 is skipped
            // instead of turning into some other int.
            _values[key] = std::string(v.get_string());
        } else if (tag == kInt && v.is_int64() && v.get_int64() >= INT32_MIN && v.get_int64() <= INT32_MAX) {
            _values[key] = static_cast<int>(v.get_int64());
        } else if (float f = 0; tag == kFloat && DecodeFloat(v, f)) {
            _values[key] = f;
        }
    }
}

void DevicePreferences::Save() {
    json::object root;
    for (const auto& [key, value] : _values) {
        // The last branch relies on float being the only type left. A type added to Value needs
        // its own branch and tag here and in Load, or std::get throws.
        json::object entry;
        if (const auto* s = std::get_if<std::string>(&value))
            entry[kString] = *s;
        else if (const auto* i = std::get_if<int>(&value))
            entry[kInt] = *i;
        else
            entry[kFloat] = EncodeFloat(std::get<float>(value));
        root[key] = std::move(entry);
    }
    const std::string text = json::serialize(root);

    CreateDirectoryForOwner(_directory);
    // The temporary file shares the directory of the real one, because rename cannot move a file
    // across file systems.
    std::filesystem::path temp = _file;
    temp += ".tmp";

    // A temporary file left by a crash may carry other permissions: start afresh so the
    // new file is created 0600 by us.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) ThrowErrno("unlink " + temp.string());
    try {
        // O_EXCL makes the open fail if the name has reappeared since the unlink, so the text
        // never goes into a file created by someone else.
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.Get() < 0) ThrowErrno("open " + temp.string());
        WriteAll(fd.Get(), text, "write " + temp.string());
        // Must come before the rename; otherwise a power loss could leave the final name pointing
        // at a file whose data never reached the disk.
        if (::fsync(fd.Get()) != 0) ThrowErrno("fsync " + temp.string());
        fd.Close("close " + temp.string());
        if (::rename(temp.c_str(), _file.c_str()) != 0) ThrowErrno("rename " + temp.string());
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }

    // The rename itself reaches the disk only with the directory's entry.
    FileDescriptor dir(::open(_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Failures here are ignored: the new file is already in place, so an exception would wrongly
    // tell the caller that the old one remains.
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace platform
