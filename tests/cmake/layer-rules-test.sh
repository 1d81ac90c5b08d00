#!/bin/bash
# The layer check on made-up trees: every rule of its table refuses its include, and a tree that
# keeps the rules passes.
set -u
cmake_bin=$1 script=$2 scratch=$3
failures=0

# tree <file> <include>: a tree holding one source with one include.
check() {
  local expect=$1 file=$2 include=$3
  rm -rf "$scratch" && mkdir -p "$scratch/$(dirname "$file")"
  printf '#include "teppaobj/CArray.h"\n#include %s\nint x;\n' "$include" > "$scratch/$file"
  local out rc
  out=$("$cmake_bin" -DROOT="$scratch" -P "$script" 2>&1); rc=$?
  if [[ $expect == refused && ( $rc == 0 || $out != *"$file includes"* ) ]]; then
    echo "not refused: $file including $include"; failures=$((failures + 1))
  elif [[ $expect == allowed && $rc != 0 ]]; then
    echo "refused: $file including $include: $out"; failures=$((failures + 1))
  fi
}

check refused platform/teppaobj/A.cpp '"MorvathStudio/ObjectNames.h"'
check refused platform/ostra/A.cpp '"Frame/CMainFrame.h"'
check refused platform/teppaobj/A.h '"CommandIds.h"'
check refused engine/model/A.cpp '"ostra/CWindow.h"'
check refused engine/model/A.cpp '"Shared/CShellSettings.h"'
check refused engine/image/A.h '<wx/window.h>'
check refused engine/model/A.cpp '"vorlex/CodePages.h"'
check refused studio/Shared/A.cpp '"ostra/CMenu.h"'
check refused studio/Project/A.h '"ostra/CWindow.h"'
check refused studio/Layout/A.cpp '<wx/gdicmn.h>'
check refused studio/Frame/A.cpp '<wx/frame.h>'
check refused studio/Views/A.cpp '"ostra/internal/OstraWx.h"'
check refused tests/studio/A.cpp '<wx/app.h>'
check refused platform/ostra/CWindow.h '<wx/window.h>'
check refused studio/Views/A.cpp '"Frame/CMainFrame.h"'
check refused studio/Dialogs/Files/A.cpp '"Frame/CMainFrame.h"'
check refused studio/Shell/A.h '"Views/CImageView.h"'
check refused studio/Dialogs/Relations/A.h '"Views/CImageView.h"'
check refused studio/Project/A.cpp '"Layout/PageLoading.h"'
check refused studio/Shared/A.h '"Layout/CPagePresentation.h"'

check allowed platform/ostra/CWindow.cpp '<wx/window.h>'
check allowed platform/ostra/internal/OstraWx.h '<wx/wx.h>'
check allowed engine/model/A.cpp '"MorvathStudio/ObjectNames.h"'
check allowed engine/model/A.cpp '<leptonica/allheaders.h>'
check allowed engine/database/A.cpp '"ado/Connection.h"'
check allowed studio/Shared/A.cpp '"Image/IExtensionsManager.h"'
check allowed studio/Frame/A.cpp '"ostra/CMenu.h"'
check allowed studio/Dialogs/Elements/A.cpp '"Shared/CShellSettings.h"'
check allowed studio/Views/A.cpp '"Shell/IStudioShell.h"'
check allowed studio/Frame/A.cpp '"Views/CBatchView.h"'
check allowed studio/Views/A.cpp '"Dialogs/Controls/CListItemView.h"'
check allowed studio/Project/A.h '"FormLayout/IPageAnalysisParams.h"'
check allowed studio/Layout/A.cpp '"Project/CProject.h"'

# Every violation of a tree is named, not only the first.
rm -rf "$scratch" && mkdir -p "$scratch/studio/Shared" "$scratch/engine/model"
echo '#include "ostra/CMenu.h"' > "$scratch/studio/Shared/B.cpp"
echo '#include "vorlex/CodePages.h"' > "$scratch/engine/model/C.cpp"
out=$("$cmake_bin" -DROOT="$scratch" -P "$script" 2>&1)
[[ $out == *"studio/Shared/B.cpp includes ostra/CMenu.h"* && $out == *"engine/model/C.cpp includes vorlex/CodePages.h"* ]] ||
  { echo "not every violation named: $out"; failures=$((failures + 1)); }

rm -rf "$scratch"
[[ $failures == 0 ]] && echo "layer rules: all cases as expected"
exit $failures
