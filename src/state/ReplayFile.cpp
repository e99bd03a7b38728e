/*
 * Packs a recorded round into bytes and takes it apart again, refusing whatever does not hold
 * together. ReplayFrameWriter appends frames to four byte streams; ReplayFile::write() puts the
 * start state and those streams into one compressed body behind a plain header with its own
 * checksum. ReplayFile::read() goes the other way, from the cheapest check to the dearest, and
 * readBody() ends by decoding the frames once with ReplayFrameReader. Writing and reading
 * functions come in pairs that must keep the same fields in the same order, since nothing in the
 * bytes names a field.
 */
#include "state/ReplayFile.h"

#include "core/byte_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace skylorn {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic{'S', 'K', 'Y', 'R', 'E', 'P', 'L', 'Y'};
constexpr std::size_t kMaxHeaderBytes = 4096;
constexpr std::size_t kMaxInputStateBytes = 64 * 1024;
constexpr std::size_t kMaxVersionLength = 64;
// Also the ceiling for the round, the score and the fatal robot's number in a header; it fits an
// int, so the casts there lose nothing.
constexpr int kMaxFrames = 1 << 26;
constexpr std::uint64_t kMaxEventsInFrame = 1024;
constexpr std::uint64_t kMaxAppEventsInFrame = 16;
// The low six bits of a frame's tag hold its event count up to 62. The value 63 means that a
// varint with the rest follows: 100 events are stored as 63 and 37, and exactly 63 as 63 and 0.
constexpr std::uint8_t kEventCountBits = 0x3f;
constexpr std::uint8_t kAppEventsFollow = 0x40;
constexpr std::uint8_t kUnusedTagBit = 0x80;
// One more than the highest kind a frame may hold; an AppEvent placed after CloseRequested would
// be refused on reading until this follows it.
constexpr int kAppEventKinds = int(sky::AppEvent::CloseRequested) + 1;

// The inner call, with a null buffer, returns the initial value zlib wants a checksum to start
// from.
std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
    return std::uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(bytes.size())));
}

// No length goes out with the values: ReadInts takes it from the size of the array it fills, so
// changing an array's size in Start changes the format.
void WriteInts(sky::ByteWriter& out, std::span<const int> values) {
    for (const int v : values) {
        out.signedVarint(v);
    }
}

// A stored int within [min, max]; outside it the reader fails.
int ReadInt(sky::ByteReader& in, int min, int max) {
    // Compared at 64 bits, before the cast could cut a large value down into the range. After a
    // failure the caller reads on with min, and ok() reports it at the end.
    const std::int64_t v = in.signedVarint();
    if (v < min || v > max) {
        in.fail();
        return min;
    }
    return int(v);
}

template <std::size_t N> void ReadInts(sky::ByteReader& in, std::array<int, N>& values) {
    for (int& v : values) {
        v = ReadInt(in, -(1 << 30), 1 << 30);
    }
}

void WriteVec3(sky::ByteWriter& out, sky::Vec3 v) {
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
}

// Finite, so that a damaged file cannot put the character at infinity.
float ReadFinite(sky::ByteReader& in) {
    const float v = in.f32();
    if (!std::isfinite(v)) {
        in.fail();
        return 0.0f;
    }
    return v;
}

sky::Vec3 ReadVec3(sky::ByteReader& in) {
    const float x = ReadFinite(in);
    const float y = ReadFinite(in);
    return {x, y, ReadFinite(in)};
}

// A field added, dropped or moved here needs the same change in ReadHeader and a new
// kFormatVersion, or older files would be read with shifted fields.
std::vector<std::uint8_t> HeaderBytes(const ReplayFile::Header& h) {
    std::vector<std::uint8_t> bytes;
    sky::ByteWriter out(bytes);
    out.text(h.gameVersion);
    out.signedVarint(h.recordedAt);
    out.varint(std::uint64_t(h.round));
    out.u64(h.runSeed);
    out.u8(std::uint8_t(h.stage));
    out.u8(std::uint8_t(h.mode));
    out.u8(std::uint8_t(h.character));
    out.varint(std::uint64_t(h.score));
    out.varint(std::uint64_t(h.frames));
    out.varint(std::uint64_t(h.fatalFrame));
    out.varint(std::uint64_t(h.fatalRobot));
    out.u8(h.fixedStep ? 1 : 0);
    return bytes;
}

bool ReadHeader(sky::ByteReader& in, ReplayFile::Header& h) {
    h.gameVersion = in.text(kMaxVersionLength);
    h.recordedAt = in.signedVarint();
    h.round = int(in.count(std::uint64_t(kMaxFrames)));
    h.runSeed = in.u64();
    h.stage = int(in.u8());
    h.mode = int(in.u8());
    h.character = int(in.u8());
    h.score = int(in.count(std::uint64_t(kMaxFrames)));
    h.frames = int(in.count(std::uint64_t(kMaxFrames)));
    // Limited by the frame count just read, so frames has to come before it.
    h.fatalFrame = int(in.count(std::uint64_t(h.frames)));
    h.fatalRobot = int(in.count(std::uint64_t(kMaxFrames)));
    const std::uint8_t fixed = in.u8();
    h.fixedStep = fixed == 1;
    // The flag's byte is checked as well as the bool made from it, since a 2 would otherwise pass
    // for false. atEnd() refuses a header with bytes left over.
    const bool sane = h.round >= 1 && h.stage <= 2 && h.mode <= 1 && h.character >= 1 &&
                      h.character <= 8 && fixed <= 1;
    return in.ok() && sane && in.atEnd();
}

void WriteStart(sky::ByteWriter& out, const ReplayFile::Start& s) {
    WriteInts(out, s.settings);
    WriteInts(out, s.options);
    WriteInts(out, s.statistics);
    WriteInts(out, s.bestScores);
    out.f32(s.tiltCenter.x);
    out.f32(s.tiltCenter.y);
    out.varint(std::uint64_t(s.day.year));
    out.u8(std::uint8_t(s.day.month));
    out.u8(std::uint8_t(s.day.day));
    out.u8(s.restart ? 1 : 0);
    out.u64(s.randomSeed);
    out.varint(s.randomDraws);
    out.varint(s.inputState.size());
    out.bytes(s.inputState);
    // A round begun by entering the arena stores none of this; ReadStart then leaves the defaults
    // of Start in place.
    if (s.restart) {
        WriteVec3(out, s.playerPosition);
        out.f32(s.playerRotation.w);
        WriteVec3(out, {s.playerRotation.x, s.playerRotation.y, s.playerRotation.z});
        WriteVec3(out, s.cameraPosition);
        out.f32(s.cameraRotation.w);
        WriteVec3(out, {s.cameraRotation.x, s.cameraRotation.y, s.cameraRotation.z});
        WriteVec3(out, s.joystickPosition);
        out.u8(s.joystickShown ? 1 : 0);
        out.f32(s.restartFrameTime);
    }
}

bool ReadStart(sky::ByteReader& in, ReplayFile::Start& s) {
    ReadInts(in, s.settings);
    ReadInts(in, s.options);
    ReadInts(in, s.statistics);
    ReadInts(in, s.bestScores);
    s.tiltCenter.x = ReadFinite(in);
    s.tiltCenter.y = ReadFinite(in);
    s.day.year = int(in.count(9999));
    s.day.month = in.u8();
    s.day.day = in.u8();
    // The reader does not stop here: the failure is kept and the function's last line returns it.
    if (s.day.month < 1 || s.day.month > 12 || s.day.day < 1 || s.day.day > 31) {
        in.fail();
    }
    const std::uint8_t restart = in.u8();
    s.restart = restart == 1;
    s.randomSeed = in.u64();
    s.randomDraws = in.varint();
    const auto state = in.bytes(std::size_t(in.count(kMaxInputStateBytes)));
    s.inputState.assign(state.begin(), state.end());
    if (s.restart) {
        s.playerPosition = ReadVec3(in);
        // Read into locals first, because C++ does not fix the order in which a constructor's
        // arguments in parentheses are evaluated, while the bytes come as w, x, y, z.
        const float w = ReadFinite(in);
        const sky::Vec3 xyz = ReadVec3(in);
        s.playerRotation = sky::Quat(w, xyz.x, xyz.y, xyz.z);
        s.cameraPosition = ReadVec3(in);
        const float cw = ReadFinite(in);
        const sky::Vec3 cxyz = ReadVec3(in);
        s.cameraRotation = sky::Quat(cw, cxyz.x, cxyz.y, cxyz.z);
        s.joystickPosition = ReadVec3(in);
        const std::uint8_t shown = in.u8();
        if (shown > 1) {
            in.fail();
        }
        s.joystickShown = shown == 1;
        s.restartFrameTime = ReadFinite(in);
    }
    // A restart byte above 1 skipped the block above as if it were 0 and is refused here. Without
    // a restart the frame time is still its default, which passes.
    return in.ok() && restart <= 1 && s.restartFrameTime >= 0.0f;
}

} // namespace

// Room for the largest frame read() accepts, 63 + 961 = 1024 events and 16 app events. clear()
// keeps the capacity, so one ReplayFrame should be reused for a whole replay.
ReplayFrame::ReplayFrame() {
    events.reserve(kMaxEventsInFrame);
    appEvents.reserve(kMaxAppEventsInFrame);
}

float RoundFrameTime(double realSeconds, double& carry) {
    const double wanted = std::max(0.0, realSeconds + carry);
    const double steps = std::round(wanted * double(ReplayFile::kTimeSteps));
    const auto rounded = float(steps / double(ReplayFile::kTimeSteps));
    carry = wanted - double(rounded);
    return rounded;
}

// Writes the tag, any further event count, the time, the events and the app events, the order in
// which ReplayFrameReader::read() takes them. Events beyond the limits are left out of the record.
// One writer must serve the whole file, because times are stored as differences from the frame
// before.
void ReplayFrameWriter::write(float frameTime, std::span<const sky::InputEvent> events,
                              std::span<const sky::AppEvent> appEvents) {
    auto& streams = m_file.frameStreams;
    sky::ByteWriter out(streams[0]);
    sky::ByteWriter x(streams[1]);
    sky::ByteWriter y(streams[2]);
    sky::ByteWriter z(streams[3]);
    const sky::InputEventCodec::Writers parts{out, {&x, &y, &z}};
    const std::size_t count = std::min<std::size_t>(events.size(), kMaxEventsInFrame);
    const std::size_t apps = std::min<std::size_t>(appEvents.size(), kMaxAppEventsInFrame);
    std::uint8_t tag = std::uint8_t(std::min<std::size_t>(count, kEventCountBits));
    if (apps > 0) {
        tag |= kAppEventsFollow;
    }
    out.u8(tag);
    if (count >= kEventCountBits) {
        out.varint(count - kEventCountBits);
    }
    // header.fixedStep must be set before the first frame and stay as it is, since it decides
    // whether a time is in the stream at all. Frames of 68, 69 and 68 steps store 68, 1 and -1,
    // small numbers that make short varints.
    if (!m_file.header.fixedStep) {
        const auto steps = std::int64_t(std::llround(double(frameTime) * ReplayFile::kTimeSteps));
        out.signedVarint(steps - m_lastSteps);
        m_lastSteps = steps;
    }
    for (std::size_t i = 0; i < count; ++i) {
        m_codec.write(parts, events[i]);
    }
    if (apps > 0) {
        out.u8(std::uint8_t(apps));
        for (std::size_t i = 0; i < apps; ++i) {
            out.u8(std::uint8_t(appEvents[i]));
        }
    }
    ++m_file.frameCount;
}

ReplayFrameReader::ReplayFrameReader(const ReplayFile& file) : m_file(file) {}

bool ReplayFrameReader::atEnd() const {
    for (std::size_t i = 0; i < ReplayFile::kStreams; ++i) {
        if (m_offsets[i] != m_file.frameStreams[i].size()) {
            return false;
        }
    }
    return true;
}

// A failure is final: later calls return false at once. The frame may be half filled by then, so
// use it only after true.
bool ReplayFrameReader::next(ReplayFrame& frame) {
    if (m_failed || m_read >= m_file.frameCount) {
        return false;
    }
    // Fresh readers over what is left of each stream; their progress is lost unless it is put back
    // into m_offsets below.
    const auto stream = [this](std::size_t i) {
        return sky::ByteReader(std::span(m_file.frameStreams[i]).subspan(m_offsets[i]));
    };
    sky::ByteReader in = stream(0);
    sky::ByteReader x = stream(1);
    sky::ByteReader y = stream(2);
    sky::ByteReader z = stream(3);
    const std::array<sky::ByteReader*, ReplayFile::kStreams> all{&in, &x, &y, &z};
    if (!read(frame, in, sky::InputEventCodec::Readers{in, {&x, &y, &z}})) {
        m_failed = true;
        return false;
    }
    for (std::size_t i = 0; i < ReplayFile::kStreams; ++i) {
        // Turns what remains into a position from the stream's start: of 100 bytes, with 55
        // remaining, the next frame begins at 45. This runs only after a whole frame was read.
        m_offsets[i] = m_file.frameStreams[i].size() - all[i]->remaining();
    }
    ++m_read;
    return true;
}

bool ReplayFrameReader::read(ReplayFrame& frame, sky::ByteReader& in,
                             const sky::InputEventCodec::Readers& streams) {
    const std::uint8_t tag = in.u8();
    std::uint64_t count = tag & kEventCountBits;
    if (count == kEventCountBits) {
        count += in.count(kMaxEventsInFrame - kEventCountBits);
    }
    frame.frameTime = ReplayFile::kFixedStep;
    if (!m_file.header.fixedStep) {
        const std::int64_t delta = in.signedVarint();
        // A frame of more than 1/3 s counts as 1/3 s anyway; far more is damage.
        constexpr std::int64_t kLimit = std::int64_t(ReplayFile::kTimeSteps) * 3600;
        // delta is checked by itself first, so that adding it to m_lastSteps cannot overflow. The
        // running time then stays between 0 and kLimit, 4096 * 3600 = 14745600 steps, which is
        // below 2^24, so the float made from it is exact.
        if (delta < -kLimit || delta > kLimit || m_lastSteps + delta < 0 ||
            m_lastSteps + delta > kLimit) {
            return false;
        }
        m_lastSteps += delta;
        frame.frameTime = float(double(m_lastSteps) / double(ReplayFile::kTimeSteps));
    }
    frame.events.clear();
    for (std::uint64_t i = 0; i < count && in.ok(); ++i) {
        sky::InputEvent event;
        if (!m_codec.read(streams, event)) {
            return false;
        }
        frame.events.push_back(event);
    }
    frame.appEvents.clear();
    if ((tag & kAppEventsFollow) != 0) {
        const std::uint8_t apps = in.u8();
        // The writer sets the flag only when there are app events, so a count of 0 behind it is
        // damage too.
        if (apps == 0 || apps > kMaxAppEventsInFrame) {
            in.fail();
        }
        for (std::uint8_t i = 0; i < apps && in.ok(); ++i) {
            const std::uint8_t kind = in.u8();
            // The value is still appended after the failure, but the loop ends and read() returns
            // false.
            if (kind >= kAppEventKinds) {
                in.fail();
            }
            frame.appEvents.push_back(sky::AppEvent(kind));
        }
    }
    return in.ok() && (tag & kUnusedTagBit) == 0;
}

// Lays out the magic, the format, the header's length, the header, its checksum, the body's
// unpacked length and the packed body. The header stays uncompressed so that it can be read alone.
std::vector<std::uint8_t> ReplayFile::write() const {
    std::vector<std::uint8_t> body;
    sky::ByteWriter bodyOut(body);
    WriteStart(bodyOut, start);
    bodyOut.varint(std::uint64_t(frameCount));
    for (const std::vector<std::uint8_t>& stream : frameStreams) {
        bodyOut.varint(stream.size());
        bodyOut.bytes(stream);
    }

    std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
    sky::ByteWriter out(bytes);
    out.u8(std::uint8_t(kFormatVersion & 0xff));
    out.u8(std::uint8_t(kFormatVersion >> 8));
    const std::vector<std::uint8_t> head = HeaderBytes(header);
    out.u32(std::uint32_t(head.size()));
    out.bytes(head);
    // Taken over everything written so far, magic and format included, so it must stay right
    // behind the header. The body needs none of its own, as the zlib format ends in a checksum.
    out.u32(Crc(bytes));
    out.u32(std::uint32_t(body.size()));
    // compressBound gives the most the packed body can take, so the buffer cannot be too small.
    // compress2 replaces packedSize by the size it used, and the second resize cuts off the rest.
    uLongf packedSize = compressBound(uLong(body.size()));
    const std::size_t at = bytes.size();
    bytes.resize(at + packedSize);
    compress2(bytes.data() + at, &packedSize, body.data(), uLong(body.size()), Z_BEST_COMPRESSION);
    bytes.resize(at + packedSize);
    return bytes;
}

// Needs into.header filled in beforehand, as fixedStep decides how frames decode and frames is
// compared at the end. On false, into may be partly filled.
bool ReplayFile::readBody(std::span<const std::uint8_t> body, ReplayFile& into) {
    sky::ByteReader in(body);
    if (!ReadStart(in, into.start)) {
        return false;
    }
    into.frameCount = int(in.count(std::uint64_t(kMaxFrames)));
    for (std::vector<std::uint8_t>& stream : into.frameStreams) {
        const auto bytes = in.bytes(std::size_t(in.count(kMaxBodyBytes)));
        stream.assign(bytes.begin(), bytes.end());
    }
    // Every frame takes a byte at least.
    if (!in.ok() || !in.atEnd() || std::size_t(into.frameCount) > into.frameStreams[0].size()) {
        return false;
    }
    // A trial run over the frames: the results are dropped, and only whether they decode counts.
    ReplayFrameReader reader(into);
    ReplayFrame frame;
    while (reader.next(frame)) {
    }
    // The frames must number exactly frameCount and use up all four streams. The header's own
    // count may be one higher than that: with 600 recorded, 601 passes and 602 does not.
    return !reader.failed() && reader.framesRead() == into.frameCount && reader.atEnd() &&
           std::size_t(into.header.frames) <= std::size_t(into.frameCount) + 1;
}

// Checks the magic, the format, the header, the game version and then the body. The versions come
// before unpacking, so a replay of another version is reported as such through otherVersion and
// not as damaged.
ReplayReadResult ReplayFile::read(std::span<const std::uint8_t> bytes,
                                  std::string_view gameVersion) {
    ReplayReadResult result;
    // Moves the result out, so it may be called only once, directly in a return.
    const auto refuse = [&result](std::string why) {
        result.error = std::move(why);
        return std::move(result);
    };
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        return refuse("not a Skylorn replay");
    }
    sky::ByteReader in(bytes.subspan(kMagic.size()));
    const std::uint16_t format = std::uint16_t(in.u8() | (in.u8() << 8));
    if (!in.ok()) {
        return refuse("the replay is cut short");
    }
    if (format != kFormatVersion) {
        result.otherVersion = true;
        return refuse("the replay is in format " + std::to_string(format) +
                      " of another version of Skylorn; this one plays format " +
                      std::to_string(kFormatVersion) + " only");
    }
    const auto headLength = std::size_t(in.u32());
    if (!in.ok() || headLength > kMaxHeaderBytes || headLength > in.remaining()) {
        return refuse("the replay's header is damaged");
    }
    const auto head = in.bytes(headLength);
    // Found before the checksum is read, because the checksum covers the bytes from the file's
    // start up to here and not itself.
    const std::size_t headerEnd = bytes.size() - in.remaining();
    const std::uint32_t crc = in.u32();
    if (!in.ok() || crc != Crc(bytes.first(headerEnd))) {
        return refuse("the replay's header is damaged (its checksum does not match)");
    }
    ReplayFile file;
    sky::ByteReader headIn(head);
    if (!ReadHeader(headIn, file.header)) {
        return refuse("the replay's header is damaged");
    }
    if (file.header.gameVersion != gameVersion) {
        result.otherVersion = true;
        return refuse("the replay was made by Skylorn " + file.header.gameVersion +
                      "; this is Skylorn " + std::string(gameVersion) +
                      ", which would not play it the same, so it does not play it");
    }
    const auto bodyLength = std::size_t(in.u32());
    if (!in.ok() || bodyLength > kMaxBodyBytes) {
        return refuse("the replay's frames are damaged");
    }
    const auto packed = in.bytes(in.remaining());
    // The length was limited to 64 MiB above, before this allocation. The one spare byte gives
    // zlib a real buffer even for a stated length of 0, and the resize below takes it away.
    std::vector<std::uint8_t> body(std::max<std::size_t>(bodyLength, 1));
    uLongf unpacked = uLongf(bodyLength);
    uLong consumed = uLong(packed.size());
    const int status = uncompress2(body.data(), &unpacked, packed.data(), &consumed);
    // Both sizes were room on the way in and are amounts used now. A body longer than stated runs
    // out of room and fails the status, a shorter one shows in unpacked, and bytes after the
    // packed data show in consumed.
    if (status != Z_OK || unpacked != bodyLength || consumed != packed.size()) {
        return refuse("the replay's frames are damaged (they do not unpack)");
    }
    body.resize(bodyLength);
    if (!readBody(body, file)) {
        return refuse("the replay's frames are damaged");
    }
    result.file = std::move(file);
    return result;
}

} // namespace skylorn
