/*
 * Holds four independent on/off switches for preparing page images and does none of the image work
 * itself: the setters only store and the getters only return. A new object has all four off, so a
 * caller that wants a step has to switch it on.
 */
#pragma once
// "Ellisar.ImagePreprocessingParams": what is done to page images as files are added.
#include "MorvathStudio/IImagePreprocessingParams.h"

namespace MorvathStudio {

class CImagePreprocessingParams : public IImagePreprocessingParams {
public:
    bool GetDeskew() const override { return m_deskew; }
    void SetDeskew(bool deskew) override { m_deskew = deskew; }
    bool GetCorrectOrientation() const override { return m_correctOrientation; }
    void SetCorrectOrientation(bool correct) override { m_correctOrientation = correct; }
    bool GetRemoveNoise() const override { return m_removeNoise; }
    void SetRemoveNoise(bool remove) override { m_removeNoise = remove; }
    bool GetSkipBlankPages() const override { return m_skipBlankPages; }
    void SetSkipBlankPages(bool skip) override { m_skipBlankPages = skip; }

private:
    bool m_deskew = false;
    bool m_correctOrientation = false;
    bool m_removeNoise = false;
    bool m_skipBlankPages = false;
};

} // namespace MorvathStudio
