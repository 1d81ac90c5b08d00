/*
 * Turns setting values into registry text and back, and moves that text in and out of the registry
 * under the settings-cache lock. A read goes from readText to a codec's FromText, and a false from
 * either one makes the setting fall back to its default. A write goes the other way, from ToText
 * to writeText. The codecs hold no state apart from the enumeration codec, which keeps a pointer
 * to its name table.
 */
#include "teppaobj/CSetup.h"

namespace TObj {

namespace {

// Splits "a,b,..." into exactly `count` integers, white space around each allowed.
bool parseIntegers(const CUnicodeString& text, int* values, int count)
{
    int start = 0;
    for (int i = 0; i < count; i++) {
        const int comma = text.Find(u',', start);
        // Every number but the last needs a comma after it, so the count must match exactly. For a
        // count of 2, "5" fails at i = 0 because no comma is found, and "1,2,3" fails at i = 1
        // because one still is.
        if ((comma < 0) != (i == count - 1)) return false;
        if (!text.Mid(start, comma < 0 ? -1 : comma - start).ToInt(values[i])) return false;
        start = comma + 1;
    }
    return true;
}

int hexDigit(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
    return -1;
}

} // namespace

bool ParseSetupInteger(const CUnicodeString& text, int64_t& value) { return text.ToInt64(value); }

bool ParseSetupUnsigned(const CUnicodeString& text, uint64_t& value)
{
    // A sign is refused like any other non-digit, so "-1" fails instead of wrapping to a huge
    // number.
    const CUnicodeString digits = text.Trimmed();
    if (digits.IsEmpty()) return false;
    uint64_t v = 0;
    for (int i = 0; i < digits.Length(); i++) {
        const char16_t ch = digits[i];
        if (ch < u'0' || ch > u'9') return false;
        const unsigned digit = static_cast<unsigned>(ch - u'0');
        // Tests before multiplying, because the product could wrap unnoticed. With v =
        // 1844674407370955161 a digit of 5 gives exactly UINT64_MAX and passes, while 6 lowers the
        // limit to 1844674407370955160 and fails.
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

CUnicodeString CSetupCodec<bool>::ToText(bool value) const { return value ? u"true" : u"false"; }

bool CSetupCodec<bool>::FromText(const CUnicodeString& text, bool& value) const
{
    const CUnicodeString word = text.Trimmed();
    if (word.EqualsNoCase(u"true") || word == u"1") value = true;
    else if (word.EqualsNoCase(u"false") || word == u"0") value = false;
    else return false;
    return true;
}

CUnicodeString CSetupCodec<double>::ToText(double value) const { return CUnicodeString::FromDouble(value); }

bool CSetupCodec<double>::FromText(const CUnicodeString& text, double& value) const { return text.ToDouble(value); }

CUnicodeString CSetupCodec<CPoint>::ToText(const CPoint& value) const
{
    return CUnicodeString::FromInt(value.x) + u"," + CUnicodeString::FromInt(value.y);
}

bool CSetupCodec<CPoint>::FromText(const CUnicodeString& text, CPoint& value) const
{
    // parseIntegers may fill some entries before it fails, so it works on a local array and the
    // caller's value changes only on success.
    int v[2];
    if (!parseIntegers(text, v, 2)) return false;
    value = CPoint(v[0], v[1]);
    return true;
}

CUnicodeString CSetupCodec<CRect>::ToText(const CRect& value) const
{
    return CUnicodeString::FromInt(value.left) + u"," + CUnicodeString::FromInt(value.top) + u"," +
        CUnicodeString::FromInt(value.right) + u"," + CUnicodeString::FromInt(value.bottom);
}

bool CSetupCodec<CRect>::FromText(const CUnicodeString& text, CRect& value) const
{
    int v[4];
    if (!parseIntegers(text, v, 4)) return false;
    value = CRect(v[0], v[1], v[2], v[3]);
    return true;
}

bool CSetupCodec<rational>::FromText(const CUnicodeString& text, rational& value) const
{
    return rational::FromString(text.Trimmed(), value);
}

CUnicodeString CColorSetupCodec::ToText(COLORREF value) const
{
    static const char16_t hex[] = u"0123456789ABCDEF";
    CUnicodeString text(u"#");
    for (const unsigned channel : {GetRValue(value), GetGValue(value), GetBValue(value)}) {
        // A channel is 0 to 255, so each half indexes one of the 16 digits. Red 255, green 128,
        // blue 0 gives "#FF8000".
        text += hex[channel >> 4];
        text += hex[channel & 0xF];
    }
    return text;
}

bool CColorSetupCodec::FromText(const CUnicodeString& text, COLORREF& value) const
{
    const CUnicodeString t = text.Trimmed();
    // The exact length keeps the indexes below in range: the last channel reads characters 5 and
    // 6.
    if (t.Length() != 7 || t[0] != u'#') return false;
    unsigned channels[3];
    for (int c = 0; c < 3; c++) {
        const int high = hexDigit(t[1 + 2 * c]);
        const int low = hexDigit(t[2 + 2 * c]);
        // hexDigit answers -1 for other characters, which must be caught before the digits are
        // combined.
        if (high < 0 || low < 0) return false;
        channels[c] = static_cast<unsigned>(high * 16 + low);
    }
    value = RGB(channels[0], channels[1], channels[2]);
    return true;
}

CEnumSetupCodecBase::CEnumSetupCodecBase(const CEnumItem* items, int count) : m_items(items), m_count(count)
{
    TOBJ_PRESUME(items != nullptr && count > 0);
}

CUnicodeString CEnumSetupCodecBase::ToText(int value) const
{
    // When two names share a value, the first in the table is the one stored.
    for (int i = 0; i < m_count; i++)
        if (m_items[i].Value == value) return CUnicodeString(m_items[i].Name);
    TOBJ_INTERNAL_ERROR();
}

bool CEnumSetupCodecBase::FromText(const CUnicodeString& text, int& value) const
{
    const CUnicodeString name = text.Trimmed();
    // Exact matches come first, so names that differ only in case still read back as their own
    // values. Without this pass, the earlier of "Top" and "TOP" would win for both.
    for (int i = 0; i < m_count; i++) {
        if (name == CUnicodeString(m_items[i].Name)) {
            value = m_items[i].Value;
            return true;
        }
    }
    for (int i = 0; i < m_count; i++) {
        if (name.EqualsNoCase(CUnicodeString(m_items[i].Name))) {
            value = m_items[i].Value;
            return true;
        }
    }
    return false;
}

CSetupBase::CSetupBase(const CUnicodeString& section, const CUnicodeString& key, TSetupType type, TSetupRegistryView view)
    : m_section(section), m_key(key), m_type(type), m_view(view)
{
    // The type is checked as a range, so this relies on the order of the enumerators.
    TOBJ_PRESUME(type >= ST_Installation && type <= ST_Machine && view == SRV_Default);
}

bool CSetupBase::readText(CUnicodeString& text) const
{
    // CCacheSetup calls this while it already holds the lock, so the same thread must be able to
    // take the lock again.
    CSettingsCacheLock lock;
    return GetSettingsRegistry().GetValue(m_type, MakeRegistryKey(m_type, m_section), m_key, text);
}

void CSetupBase::writeText(const CUnicodeString& text) const
{
    // A failed write leaves here as an exception, before CCacheSetup updates its kept value, so
    // that value still matches what was stored earlier.
    CSettingsCacheLock lock;
    GetSettingsRegistry().SetValue(m_type, MakeRegistryKey(m_type, m_section), m_key, text);
}

} // namespace TObj
