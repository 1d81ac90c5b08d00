/*
 * Holds recognition settings together with the page area they apply to, the area being four sides
 * that each pair an anchor edge with an offset. The parameters own one rectangle for life and hand
 * it out live, so edits through it take effect directly, while the languages go out as a separate
 * list. CopyFrom transfers values between objects, and SameAs tells whether two hold equal ones.
 */
#pragma once
// Pre-recognition parameters and the restriction rectangle of their area.
#include "CStringList.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "teppaobj/ObjectFactory.h"

// A side may be anchored to any of the four page edges, not just its own, so a rectangle can
// follow a single edge of the page.
class CRestrictionRect : public VozeVuzeduva::IRestrictionRect, public TObj::ICopyableObject {
public:
    CRestrictionRect();

    // The copy is independent: later changes to either rectangle do not reach the other.
    TObj::CPtr<IRestrictionRect> Clone() const override;
    // Takes over the sides of `source`.
    void Assign(const IRestrictionRect* source);
    int GetLeftAnchor() const override { return m_sides[0].Anchor; }
    void SetLeftAnchor(int anchor) override { setAnchor(0, anchor); }
    TObj::rational GetLeftOffset() const override { return m_sides[0].Offset; }
    // Any offset is accepted, negative ones included; GetRect clips what falls outside the image.
    void SetLeftOffset(const TObj::rational& offset) override { m_sides[0].Offset = offset; }
    int GetTopAnchor() const override { return m_sides[1].Anchor; }
    void SetTopAnchor(int anchor) override { setAnchor(1, anchor); }
    TObj::rational GetTopOffset() const override { return m_sides[1].Offset; }
    void SetTopOffset(const TObj::rational& offset) override { m_sides[1].Offset = offset; }
    int GetRightAnchor() const override { return m_sides[2].Anchor; }
    void SetRightAnchor(int anchor) override { setAnchor(2, anchor); }
    TObj::rational GetRightOffset() const override { return m_sides[2].Offset; }
    void SetRightOffset(const TObj::rational& offset) override { m_sides[2].Offset = offset; }
    int GetBottomAnchor() const override { return m_sides[3].Anchor; }
    void SetBottomAnchor(int anchor) override { setAnchor(3, anchor); }
    TObj::rational GetBottomOffset() const override { return m_sides[3].Offset; }
    void SetBottomOffset(const TObj::rational& offset) override { m_sides[3].Offset = offset; }
    TObj::CRect GetRect(const TObj::CRect& imageRect, int resolution) const override;

    void CopyFrom(const TObj::IObject& source) override;
    bool operator==(const CRestrictionRect& other) const;

private:
    struct CSide {
        int Anchor;
        TObj::rational Offset;
    };
    CSide m_sides[4]; // left, top, right, bottom

    // Shared by the four anchor setters; `side` is an index into m_sides, and the anchor must lie
    // between RA_PageLeft and RA_PageBottom.
    void setAnchor(int side, int anchor);
};

class CPreRecognitionParams : public MorvathStudio::IPreRecognitionParams, public TObj::ICopyableObject {
public:
    CPreRecognitionParams();

    int GetRecognitionMode() const override { return m_recognitionMode; }
    void SetRecognitionMode(int mode) override;
    int GetTextType() const override { return m_textType; }
    void SetTextType(int types) override { m_textType = types; }
    // Each call makes a new list from the current languages, so a list obtained earlier does not
    // follow SetTextLanguage.
    MorvathStudio::IStringList* GetTextLanguage() const override { return new CStringList(m_languages); }
    void SetTextLanguage(const TObj::CArray<TObj::CUnicodeString>& languages) override { m_languages = languages; }
    VozeVuzeduva::IRestrictionRect* GetPrerecognitionArea() const override { return m_area; }
    // Hands out this very object, not a copy; the cast is needed because the getter is const while
    // the interface returns a mutable pointer.
    TObj::IObject* GetRecognitionObject() const override { return const_cast<CPreRecognitionParams*>(this); }
    bool GetExtract2DBarcodes() const override { return m_extract2DBarcodes; }
    void SetExtract2DBarcodes(bool extract) override { m_extract2DBarcodes = extract; }

    void CopyFrom(const TObj::IObject& source) override;
    bool SameAs(const CPreRecognitionParams& other) const;
    const TObj::CArray<TObj::CUnicodeString>& Languages() const { return m_languages; }

private:
    int m_recognitionMode;
    int m_textType;
    TObj::CArray<TObj::CUnicodeString> m_languages;
    // Created in the constructor and never replaced, only assigned into, so it is never null.
    TObj::CPtr<CRestrictionRect> m_area;
    bool m_extract2DBarcodes = false;
};
