#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace skytest {

// Lifts a trouble put on a file when it goes.
class Undo {
public:
    explicit Undo(std::function<void()> undo) : m_undo(std::move(undo)) {}
    ~Undo() { m_undo(); }
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;

private:
    std::function<void()> m_undo;
};

// Root reads and writes whatever the mode bits say, so a root test run meets them as
// nobody for a while. Null when root cannot take another id.
inline std::unique_ptr<Undo> asAnotherUser() {
    if (::geteuid() != 0) {
        return std::make_unique<Undo>([] {});
    }
    constexpr uid_t kNobody = 65534;
    if (::seteuid(kNobody) != 0) {
        return nullptr;
    }
    return std::make_unique<Undo>([] { EXPECT_EQ(::seteuid(0), 0); });
}

// The file's mode bits as the player would meet them; null as asAnotherUser. The folder
// around it must let the other user in.
inline std::unique_ptr<Undo> withMode(const std::filesystem::path& file,
                                      std::filesystem::perms mode) {
    std::filesystem::permissions(file, mode);
    std::unique_ptr<Undo> user = asAnotherUser();
    if (!user) {
        return nullptr;
    }
    return std::make_unique<Undo>([file, user = std::shared_ptr<Undo>(std::move(user))]() mutable {
        user.reset();
        std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write);
    });
}

// Another program's `BEGIN EXCLUSIVE` on the file, as the sqlite3 shell holds it: on a WAL
// file others may still read it, but nobody else writes until it goes.
inline std::unique_ptr<Undo> heldByAnotherProgram(const std::filesystem::path& file) {
    sqlite3* holder = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(holder);
    return std::make_unique<Undo>([holder] {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    });
}

} // namespace skytest
