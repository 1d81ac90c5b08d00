// The objects this module serves through the object factory.
#include "CAutoClassifier.h"
#include "CClassification.h"
#include "CLanguages.h"
#include "CPreRecognitionParams.h"
#include "CTemplate.h"
#include "MorvathStudio/ObjectNames.h"

// Each line ties an object name to the class that is created for it, so callers need only the name
// and an interface.
TOBJ_REGISTER_OBJECT(MorvathStudio::ON_PreRecognitionParams, CPreRecognitionParams);
TOBJ_REGISTER_OBJECT(MorvathStudio::ON_PredefinedLanguages, CPredefinedLanguages);
TOBJ_REGISTER_OBJECT(MorvathStudio::ON_SupportedDateLanguages, CSupportedDateLanguages);
// Initialising a classification tree creates its probe layout by this name and uses it through
// ITemplate.
TOBJ_REGISTER_OBJECT(MorvathStudio::ON_Template, CTemplate);
TOBJ_REGISTER_OBJECT(MorvathStudio::ON_ClassificationTree, CClassificationTree);
TOBJ_REGISTER_OBJECT(MorvathStudio::ON_AutoClassificationParamsProfilesServices, CAutoClassificationParamsProfilesServices);
