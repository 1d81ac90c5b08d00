#pragma once
// The base library's everyday headers in one include.
#include "teppaobj/CArray.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMap.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"
#include "teppaobj/ObjectFactory.h"
#include "teppaobj/Rational.h"
#include "teppaobj/Trace.h"
#include "teppaobj/WinDefs.h"
