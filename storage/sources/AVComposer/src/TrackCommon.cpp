// Cipher state, Annex-B NAL walk and the track factory.

#include <climits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifndef ISOM_QUILLON2
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif

#include "Track.h"

namespace KRVN {
namespace SDK {
namespace Quillon2 {

#ifndef ISOM_QUILLON2
namespace {
EVP_CIPHER_CTX* Ctx(void* p) { return static_cast<EVP_CIPHER_CTX*>(p); }
}  // namespace

CipherState::CipherState(const uint8_t key[16]) : m_ctx(EVP_CIPHER_CTX_new())
{
    if (!m_ctx)
        throw std::bad_alloc();
    if (RAND_bytes(m_iv, sizeof m_iv) != 1) {
        EVP_CIPHER_CTX_free(Ctx(m_ctx));
        boost::throw_exception(Utility::Exception("RAND_bytes() failed", "AbstractTrack", 0, ERR_NOT_IMPLEMENT));
    }
    uint8_t counter[16] = {};
    if (EVP_EncryptInit_ex(Ctx(m_ctx), EVP_aes_128_ctr(), nullptr, key, counter) != 1) {
        EVP_CIPHER_CTX_free(Ctx(m_ctx));
        boost::throw_exception(Utility::Exception("AES key set-up failed", "AbstractTrack", 0, ERR_INVALID_ARG));
    }
}

CipherState::~CipherState() { EVP_CIPHER_CTX_free(Ctx(m_ctx)); }

void CipherState::BeginSample()
{
    uint8_t counter[16] = {};
    std::memcpy(counter, m_iv, 8);
    EVP_EncryptInit_ex(Ctx(m_ctx), nullptr, nullptr, nullptr, counter);
}

void CipherState::Encrypt(const uint8_t* in, uint8_t* out, size_t n)
{
    while (n) {
        int step = int(std::min<size_t>(n, INT_MAX / 2)), outLen = 0;
        EVP_EncryptUpdate(Ctx(m_ctx), out, &outLen, in, step);
        in += step, out += step, n -= size_t(step);
    }
}
#else
// The libQuillon2 build encrypts nothing; no track ever makes a cipher state there.
CipherState::CipherState(const uint8_t*) : m_ctx(nullptr), m_iv{} {}
CipherState::~CipherState() { (void)m_ctx; }
void CipherState::BeginSample() {}
void CipherState::Encrypt(const uint8_t* in, uint8_t* out, size_t n)
{
    if (in != out && n)
        std::memmove(out, in, n);
}
#endif

void CipherState::Advance()
{
    for (int i = 7; i >= 0; --i)
        if (++m_iv[i] != 0)
            break;
}

const uint8_t* FindStartCode(const uint8_t* begin, const uint8_t* end)
{
    if (end - begin < 4)
        return end;
    const uint8_t* last = end - 3;  // p + 3 < end
#ifdef __SSE2__
    // Sixteen positions a step, all three bytes of the code compared at once. A coded picture has a zero
    // byte every hundred bytes or so: stopping a byte search at each one and starting it again cost twice
    // the pass over the picture itself, the largest part of a packet's time outside the write.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    const uint8_t* p = begin;
    for (; last - p >= 18; p += 16) {  // the loads read p[0] .. p[17], before end
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
        const __m128i hit =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(b0, zero), _mm_cmpeq_epi8(b1, zero)), _mm_cmpeq_epi8(b2, one));
        if (const unsigned bits = unsigned(_mm_movemask_epi8(hit)))
            return p + __builtin_ctz(bits);
    }
    for (; p < last; ++p)
        if (p[0] == 0 && p[1] == 0 && p[2] == 1)
            return p;
    return end;
#else
    for (const uint8_t* p = begin; p < last;) {
        const void* z = std::memchr(p, 0, size_t(last - p));
        if (!z)
            return end;
        p = static_cast<const uint8_t*>(z);
        if (p[1] == 0 && p[2] == 1)
            return p;
        ++p;
    }
    return end;
#endif
}

namespace {
const uint8_t* StartOfCode(const uint8_t* from, const uint8_t* end)
{
    const uint8_t* s = FindStartCode(from, end);
    if (from < s && s < end && s[-1] == 0)
        --s;
    return s;
}
}  // namespace

void WalkAnnexB(const uint8_t* begin, const uint8_t* end, std::vector<NalRef>& out)
{
    out.clear();
    const uint8_t* pos = StartOfCode(begin, end);
    while (pos < end) {
        while (pos < end && *pos == 0)
            ++pos;
        ++pos;  // the 01 of the start code
        if (pos >= end)
            break;
        const uint8_t* next = StartOfCode(pos, end);
        if (next > pos)
            out.push_back(NalRef{pos, size_t(next - pos)});
        pos = next;
    }
}

TrackFactory& TrackFactory::get_mutable_instance()
{
    static TrackFactory instance;
    return instance;
}

bool TrackFactory::Register(const uint32_t& code, TrackCreator const& creator)
{
    m_creators[code] = creator;
    return true;
}

ITrack* TrackFactory::CreateObject(const uint32_t& code, void* const& writer, const uint32_t& trackId) const
{
    auto it = m_creators.find(code);
    return it == m_creators.end() ? nullptr : it->second(writer, trackId);
}

}  // namespace Quillon2
}  // namespace SDK
}  // namespace KRVN
