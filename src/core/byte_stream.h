#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Appends little-endian numbers and varints to a byte buffer; the buffer's capacity is the
// caller's, so a writer that was reserved enough never allocates.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void u8(std::uint8_t v) { m_out.push_back(v); }
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void f32(float v);
    void varint(std::uint64_t v);
    void signedVarint(std::int64_t v); // zigzag: small magnitudes of either sign stay short
    void text(std::string_view s);     // varint length, then the bytes
    void bytes(std::span<const std::uint8_t> b);

private:
    std::vector<std::uint8_t>& m_out;
};

// Reads what a ByteWriter wrote from bytes of unknown origin: every read checks the bounds,
// and the first one that fails leaves the reader failed, returning zeros from then on.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> in) : m_in(in) {}

    std::uint8_t u8();
    std::uint32_t u32();
    std::uint64_t u64();
    float f32();
    std::uint64_t varint();
    std::int64_t signedVarint();
    // A varint that must not exceed `max`; past it the reader fails.
    std::uint64_t count(std::uint64_t max);
    std::string text(std::size_t maxLength);
    std::span<const std::uint8_t> bytes(std::size_t n);

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_next == m_in.size(); }
    std::size_t remaining() const { return m_in.size() - m_next; }
    void fail() { m_ok = false; }

private:
    bool take(std::size_t n);

    std::span<const std::uint8_t> m_in;
    std::size_t m_next = 0;
    bool m_ok = true;
};

} // namespace sky
