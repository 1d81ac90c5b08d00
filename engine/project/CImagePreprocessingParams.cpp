/*
 * Registers the page preprocessing settings with the object factory by name.
 */
#include "CImagePreprocessingParams.h"

#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

TOBJ_REGISTER_OBJECT(ON_ImagePreprocessingParams, CImagePreprocessingParams);

} // namespace MorvathStudio
