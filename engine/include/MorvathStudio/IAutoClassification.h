#pragma once
// The automatic classifier and the profiles of parameters it is trained with. The profile list
// comes from the object "Ellisar.AutoClassificationParamsProfilesServices".
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace TObj {
class CTime;
}

namespace MorvathStudio {

// What the automatic classifier looks at when it learns pages.
class IAutoClassificationTrainingParams : public virtual TObj::IObject {
public:
    virtual bool GetUseTitles() const = 0;
    virtual bool GetUseBarcodes() const = 0;
    virtual bool GetUseSeparators() const = 0;
    virtual bool GetUseTextAreas() const = 0;
    virtual bool GetUseImage() const = 0;
    // Pages the classifier was trained on.
    virtual int GetPagesCount() const = 0;
};

class IAutoClassificationProfile : public virtual TObj::IObject {
public:
    virtual int GetId() const = 0;                                                   // slot 0
    virtual TObj::CUnicodeString GetName() const = 0;
    // Whether the profile may be chosen first, or second.
    virtual bool CanBeFirst() const = 0;
    virtual bool CanBeSecond() const = 0;
};

class IAutoClassificationProfileList : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;                                                // slot 0
    virtual IAutoClassificationProfile* GetProfile(int index) const = 0;             // slot 1
    // Whether the list was read completely.
    virtual bool IsValid() const = 0;
    // Index of the profile with `id`, -1 when absent.
    virtual int FindProfile(int id) const = 0;
};

class IAutoClassificationParamsProfilesServices : public virtual TObj::IObject {
public:
    virtual IAutoClassificationProfileList* GetProfileList() const = 0;
};

class IAutoClassifier : public virtual TObj::IObject {
public:
    virtual bool IsTrained() const = 0;
    virtual void GetTrainingTime(TObj::CTime& time) const = 0;
    // The profile the classifier was last trained with.
    virtual IAutoClassificationProfile* GetTrainingProfile() const = 0;
    virtual IAutoClassificationTrainingParams* GetTrainingParams() const = 0;
};

// The profiles chosen for the next training.
class IAutoClassifierProfileSettings : public virtual TObj::IObject {
public:
    virtual IAutoClassificationProfile* GetFirstProfile() const = 0;                 // slot 0
    virtual void SetFirstProfile(IAutoClassificationProfile* profile) = 0;           // slot 1
    virtual IAutoClassificationProfile* GetSecondProfile() const = 0;                // slot 2
    virtual void SetSecondProfile(IAutoClassificationProfile* profile) = 0;          // slot 3
    // The classifier trained with these profiles.
    virtual IAutoClassifier* GetClassifier() const = 0;
};

} // namespace MorvathStudio
