#pragma once
// The file-backed registry behind the settings. Keys keep their Windows form
// ("Software\Orvane\PraxelStudio\10.0\Shell\ImageView"), compared without regard to case as the
// Windows registry does; each of the three hives is one UTF-8 text file (docs/settings-files.md).
#include <array>
#include <memory>
#include <string>

#include "teppaobj/CUnicodeString.h"

namespace TObj {

// The hive a setting lives in.
enum TSetupType {
    ST_Installation = 0, // installation-wide, below the registry root
    ST_User = 1,         // per user, below the registry root
    ST_Machine = 2,      // the machine's; the section is the full key
};

// Windows keeps 32- and 64-bit views of the registry; here there is only the default one.
enum TSetupRegistryView { SRV_Default = 0 };

class CRegistry {
public:
    // The hive files, indexed by TSetupType.
    using CHiveFiles = std::array<std::string, 3>;

    explicit CRegistry(const CHiveFiles& files);
    ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Where this process keeps its hives: all below PRAXEL_SETTINGS_DIR when it is set; otherwise
    // the user's under $XDG_CONFIG_HOME/PraxelStudio (~/.config when unset), the installation's and
    // the machine's beside the program, or in /etc/PraxelStudio when only that one exists.
    static CHiveFiles HiveFilesFromEnvironment();
    const std::string& HiveFile(TSetupType type) const;

    // The value `name` of the full key; false when absent. A file that cannot be read counts as
    // empty (and is reported once); a damaged one is reported and set aside.
    bool GetValue(TSetupType type, const CUnicodeString& key, const CUnicodeString& name, CUnicodeString& value);
    // Stores the value and rewrites the hive file at once, atomically. A failed write raises
    // CFileException and leaves both the file and the values in memory as they were.
    void SetValue(TSetupType type, const CUnicodeString& key, const CUnicodeString& name, const CUnicodeString& value);

private:
    struct CHive;
    std::unique_ptr<CHive> m_hives[3];

    CHive& hive(TSetupType type) const;
};

// The registry the settings of this process use, made from the environment on first use.
// Call it only while holding CSettingsCacheLock.
CRegistry& GetSettingsRegistry();
// Forgets the process registry: the next access reads the hive files afresh, from the hive
// locations the environment gives at that moment.
void ResetSettingsRegistry();

// The root key below which the sections of setup types 0 and 1 lie; set once at start.
void SetRegistryRoot(const CUnicodeString& root);
CUnicodeString GetRegistryRoot();
// The full key of a section: below the root for types 0 and 1, the section itself for type 2.
// Empty components are dropped ("Shell\" is "Shell"); an empty section means the root.
CUnicodeString MakeRegistryKey(TSetupType type, const CUnicodeString& section);

// The settings-cache lock, guarding the hives and the cached settings; it may be taken again by
// the thread that holds it. Problems with hive files found while it is held are shown (through
// the current message handler) when the outermost scope ends, so a handler may read settings.
class CSettingsCacheLock {
public:
    CSettingsCacheLock();
    ~CSettingsCacheLock();
    CSettingsCacheLock(const CSettingsCacheLock&) = delete;
    CSettingsCacheLock& operator=(const CSettingsCacheLock&) = delete;
};

} // namespace TObj
