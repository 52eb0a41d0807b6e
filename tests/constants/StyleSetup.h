#pragma once

#include "support/BuildFonts.h"

using testsupport::useBuildFonts;
