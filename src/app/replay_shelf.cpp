/*
 * Keeps finished rounds as replay files in one folder and reads such files back. put() writes a
 * round under a temporary name, renames it into place and then calls prune(), which reads the
 * folder anew through ReadReplayFile(), so the files themselves are the only index and nothing is
 * cached between calls. A failed write gives an empty result and a logged warning, and leaves the
 * older rounds alone.
 */
#include "app/replay_shelf.h"

#include "core/log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace skylorn {

namespace {

// 80 MiB. The size is compared before the buffer is allocated, so an oversized file costs no
// memory.
constexpr std::size_t kMaxFileBytes = std::size_t(80) << 20;

// The stamp is in UTC, so a change of time zone does not disturb the order of names. Stages count
// from 0 in the header and from 1 in the name: stage 0, mode 1, round 3 ends in
// -stage1-daily-round3.
std::string FileName(const ReplayFile::Header& h) {
    const auto when = std::time_t(h.recordedAt);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char name[96];
    std::snprintf(name, sizeof name, "%s-stage%d-%s-round%d", stamp, h.stage + 1,
                  h.mode == 1 ? "daily" : "normal", h.round);
    return name;
}

struct Shelved {
    std::filesystem::path path;
    ReplayFile::Header header;
};

// A file that does not read as a replay of this version is left as it is.
std::optional<ReplayFile::Header> HeaderOf(const std::filesystem::path& path) {
    // The whole file is loaded and parsed to get at its header, so pruning costs a read of each
    // replay in the folder.
    const ReplayReadResult read = ReadReplayFile(path);
    if (read.file) {
        return read.file->header;
    }
    return std::nullopt;
}

} // namespace

ReplayReadResult ReadReplayFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    ReplayReadResult result;
    if (error) {
        result.error = "cannot read " + path.string() + ": " + error.message();
        return result;
    }
    if (size > kMaxFileBytes) {
        result.error = path.string() + " is too large to be a replay";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open and a file that shrank after its size was taken both end here, as a short read
    // sets the stream's fail state.
    if (!in) {
        result.error = "cannot read " + path.string();
        return result;
    }
    result = ReplayFile::read(bytes, SKYLORN_VERSION);
    if (!result.file) {
        result.error = path.string() + ": " + result.error;
    }
    return result;
}

std::optional<std::filesystem::path> ReplayShelf::put(const ReplayFile& round) {
    std::error_code error;
    // The error is not looked at here: without the folder, opening the partial file fails and
    // takes the warning path below.
    std::filesystem::create_directories(m_folder, error);
    const std::string name = FileName(round.header);
    std::filesystem::path path = m_folder / (name + kExtension);
    // A taken name gets the first free number, name-2 then name-3, so an earlier replay is not
    // overwritten.
    for (int n = 2; std::filesystem::exists(path, error); ++n) {
        path = m_folder / (name + "-" + std::to_string(n) + kExtension);
    }
    // Written aside and renamed, so that a file of the shelf is always whole.
    const std::filesystem::path partial = path.string() + ".partial";
    const std::vector<std::uint8_t> bytes = round.write();
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closed before the check, because buffered bytes may fail to reach the disk only at this
        // point.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, error);
            sky::logWarning("cannot keep the round's replay in " + m_folder.string());
            return std::nullopt;
        }
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        sky::logWarning("cannot keep the round's replay in " + m_folder.string() + ": " +
                        error.message());
        return std::nullopt;
    }
    prune();
    return path;
}

void ReplayShelf::prune() const {
    std::vector<Shelved> shelved;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        // A partial file's extension is ".partial", so it is passed over.
        if (entry.path().extension() == kExtension) {
            if (const auto header = HeaderOf(entry.path())) {
                shelved.push_back({entry.path(), *header});
            }
        }
    }
    // Newest first; a name breaks ties, as two rounds can end in one second.
    std::sort(shelved.begin(), shelved.end(), [](const Shelved& a, const Shelved& b) {
        return a.header.recordedAt != b.header.recordedAt
                   ? a.header.recordedAt > b.header.recordedAt
                   : a.path > b.path;
    });
    std::vector<bool> kept(shelved.size(), false);
    for (std::size_t i = 0; i < shelved.size() && i < std::size_t(kKeptRounds); ++i) {
        kept[i] = true;
    }
    // The best of each stage and mode; of equal scores the first played.
    std::array<int, 6> best;
    best.fill(-1);
    // Going from newest to oldest, >= lets the older of two equal scores win: scores 50, 70, 70
    // move the slot from 0 to 1 to 2.
    for (std::size_t i = 0; i < shelved.size(); ++i) {
        const ReplayFile::Header& h = shelved[i].header;
        // Slots 0 to 2 belong to mode 0 and 3 to 5 to mode 1, so stage 2 of mode 1 is slot 5.
        const auto slot = std::size_t(h.stage + 3 * h.mode);
        if (best[slot] < 0 || h.score >= shelved[std::size_t(best[slot])].header.score) {
            best[slot] = int(i);
        }
    }
    for (const int i : best) {
        if (i >= 0) {
            kept[std::size_t(i)] = true;
        }
    }
    // The two rules add up, so at most 20 + 6 readable replays stay when the removals succeed.
    for (std::size_t i = 0; i < shelved.size(); ++i) {
        if (!kept[i]) {
            std::filesystem::remove(shelved[i].path, error);
        }
    }
}

} // namespace skylorn
