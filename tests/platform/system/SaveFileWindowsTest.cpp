// Tests of the save's Windows side: the atomic replacement in a Cyrillic folder, what it refuses and
// why, the temporary names it takes and leaves, the leftovers it clears, the lock (tried once) and
// the pending files' listing.
#include "platform/system/SaveFile.h"
#include "platform/system/SysUtils.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder with a Cyrillic name under the system's temporary folder, removed at the end.
class TSaveFolder {
public:
    TSaveFolder() {
        std::random_device random;
        FPath = fs::temp_directory_path() / fs::path(u8"Сохранение ");
        FPath += std::to_wstring(random());
        fs::create_directories(FPath);
    }
    TSaveFolder(const TSaveFolder&) = delete;
    TSaveFolder& operator=(const TSaveFolder&) = delete;
    ~TSaveFolder() {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(FPath, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        }
        fs::remove_all(FPath, ignored);
    }
    // The UTF-8 name of an entry, as the program names files.
    std::string Name(const std::u8string& entry) const {
        const std::u8string name = (FPath / fs::path(entry)).u8string();
        return std::string(name.begin(), name.end());
    }
    static fs::path PathOf(const std::string& name) {
        return fs::path(std::u8string(name.begin(), name.end()));
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FPath)) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path FPath;
};

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(TSaveFolder::PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(TSaveFolder::PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The random source gives the listed values in turn, then the last one again and again.
class TScriptedNames {
public:
    explicit TScriptedNames(std::vector<std::uint64_t> values) : FValues(std::move(values)) {
        FOld = SetTemporaryNameRandom([this] {
            const std::uint64_t value = FValues[FNext];
            if (FNext + 1 < FValues.size()) ++FNext;
            return value;
        });
    }
    TScriptedNames(const TScriptedNames&) = delete;
    TScriptedNames& operator=(const TScriptedNames&) = delete;
    ~TScriptedNames() { SetTemporaryNameRandom(std::move(FOld)); }

private:
    std::vector<std::uint64_t> FValues;
    std::size_t FNext = 0;
    TRandomBits FOld;
};

TEST(SaveFileWindowsTest, ASaveReplacesTheFileWholeAndLeavesNothingBeside) {
    const TSaveFolder folder;
    const std::string file = folder.Name(u8"Результаты.tbl");
    const std::string first("150100\xC8\xE3\xF0\xEE\xEA\r\n", 14); // CP1251 bytes, as the table holds them
    ASSERT_TRUE(SaveFileBytes(file, first));
    EXPECT_EQ(ReadFile(file), first);
    ASSERT_TRUE(SaveFileBytes(file, "second\r\n"));
    EXPECT_EQ(ReadFile(file), "second\r\n");
    ASSERT_TRUE(SaveFileBytes(file, ""));
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Результаты.tbl"});
    EXPECT_TRUE(CanSaveFile(file));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Результаты.tbl"}); // the check cleans up too
}

TEST(SaveFileWindowsTest, WhatASaveRefusesIsLeftAsItWasAndTheFailureSaysWhy) {
    const TSaveFolder folder;
    const std::string readOnly = folder.Name(u8"Только чтение.tbl");
    WriteFile(readOnly, "kept");
    fs::permissions(TSaveFolder::PathOf(readOnly), fs::perms::owner_write, fs::perm_options::remove);
    fs::create_directory(TSaveFolder::PathOf(folder.Name(u8"Папка.tbl")));
    const struct {
        std::string name;
        bool canSave;
    } cases[] = {
        {readOnly, true}, // the check asks only the folder: a read-only file fails each save instead
        {folder.Name(u8"Папка.tbl"), false},
        {folder.Name(u8"Нет папки\\Scores.tbl"), false},
        {folder.Name(u8"NUL"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSaveFailure failure;
        EXPECT_FALSE(SaveFileBytes(c.name, "new", &failure));
        EXPECT_FALSE(failure.FileName.empty());
        EXPECT_FALSE(failure.Reason.empty());
        EXPECT_EQ(CanSaveFile(c.name), c.canSave);
    }
    EXPECT_EQ(ReadFile(readOnly), "kept");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Папка.tbl", "Только чтение.tbl"}));
}

TEST(SaveFileWindowsTest, ATakenTemporaryNameIsLeftToItsHolderAndAnotherIsTried) {
    const TSaveFolder folder;
    const std::string file = folder.Name(u8"Scores.tbl");
    const TScriptedNames names({1, 2});
    const std::string taken = SaveTemporaryFileName(file); // the name the value 1 gives
    WriteFile(taken, "someone else's");
    ASSERT_TRUE(SaveFileBytes(file, "mine"));
    EXPECT_EQ(ReadFile(file), "mine");
    EXPECT_EQ(ReadFile(taken), "someone else's");
    EXPECT_EQ(folder.Entries().size(), 2U);
}

TEST(SaveFileWindowsTest, ASaveRemovesOnlyStaleTemporaryFilesOfItsOwnKind) {
    const TSaveFolder folder;
    const std::string file = folder.Name(u8"Scores.tbl");
    const std::string prefix = SaveTemporaryFilePrefix(file);
    const auto stale =
        fs::file_time_type::clock::now() - std::chrono::seconds(LeftoverTemporaryFileAgeSeconds + 60);
    const struct {
        std::string name;
        bool old;
        bool removed;
    } cases[] = {
        {prefix + "A1b2C3", true, true},
        {prefix + "D4e5F6", false, false}, // a save that may still be running
        {prefix + "A1b2C", true, false},   // not a name a save makes
        {prefix + "A1b2C3.bak", true, false},
        {folder.Name(u8"Other.tbl.tmpA1b2C3"), true, false},
    };
    for (const auto& c : cases) {
        WriteFile(c.name, "x");
        if (c.old) fs::last_write_time(TSaveFolder::PathOf(c.name), stale);
    }
    ASSERT_TRUE(SaveFileBytes(file, "table"));
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(TSaveFolder::PathOf(c.name)), !c.removed) << c.name;
    }
}

TEST(SaveFileWindowsTest, TheLockIsHeldByOneWriterAtATimeAndNeverWaitedFor) {
    const TSaveFolder folder;
    const std::string file = folder.Name(u8"Результаты.tbl");
    {
        const TSaveLock first(file);
        ASSERT_TRUE(first.Acquired());
        const TSaveLock second(file); // another handle: another writer, even in this process
        EXPECT_TRUE(second.Busy());
    }
    const TSaveLock again(file);
    EXPECT_TRUE(again.Acquired());
    EXPECT_TRUE(fs::is_regular_file(TSaveFolder::PathOf(SaveLockFileName(file))));

    // A folder at the lock file's name is never opened as the lock: the writer goes on.
    const std::string other = folder.Name(u8"Другой.tbl");
    fs::create_directory(TSaveFolder::PathOf(SaveLockFileName(other)));
    const TSaveLock stranger(other);
    EXPECT_TRUE(stranger.Acquired());
    EXPECT_TRUE(fs::is_directory(TSaveFolder::PathOf(SaveLockFileName(other))));
}

TEST(SaveFileWindowsTest, PendingFilesAreListedOldestFirstAndRemoved) {
    const TSaveFolder folder;
    const std::string file = folder.Name(u8"Scores.tbl");
    const std::string older = WritePendingFile(file, "first");
    const std::string newer = WritePendingFile(file, "second");
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    fs::last_write_time(TSaveFolder::PathOf(older),
                        fs::file_time_type::clock::now() - std::chrono::minutes(1));
    fs::create_directory(TSaveFolder::PathOf(SavePendingFilePrefix(file) + "folder")); // no pending file
    EXPECT_TRUE(PendingFilesExist(file));

    const auto pending = ReadPendingFiles(file, 100);
    ASSERT_EQ(pending.size(), 2U);
    EXPECT_EQ(pending[0].Name, older);
    EXPECT_EQ(pending[0].Bytes, "first");
    EXPECT_EQ(pending[1].Name, newer);
    RemovePendingFile(older);
    RemovePendingFile(newer);
    EXPECT_FALSE(PendingFilesExist(file));
}

} // namespace
