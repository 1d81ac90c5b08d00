/*
 * Keeps three independent on/off switches behind the IPageAnalysisParams interface; a setter only
 * stores its value, leaving the other two alone and starting no analysis.
 */
#pragma once
// "Ellisar.PageAnalysisParams": the corrections made to a page before it is matched.
#include "FormLayout/IPageAnalysisParams.h"

namespace FormLayout {

class CPageAnalysisParams : public IPageAnalysisParams {
public:
    bool GetDetectRotation() const override { return m_detectRotation; }
    void SetDetectRotation(bool detect) override { m_detectRotation = detect; }
    bool GetDetectUpsideDown() const override { return m_detectUpsideDown; }
    void SetDetectUpsideDown(bool detect) override { m_detectUpsideDown = detect; }
    bool GetDeskew() const override { return m_deskew; }
    void SetDeskew(bool deskew) override { m_deskew = deskew; }

private:
    // All three start off, so a new object asks for no correction until a setter is called.
    bool m_detectRotation = false;
    bool m_detectUpsideDown = false;
    bool m_deskew = false;
};

} // namespace FormLayout
