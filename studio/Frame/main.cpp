// The process entry: runs the application main and reports any base-library error that
// escapes it, ending the process with -1.
#include "Frame/CTeppaApp.h"
#include "teppaobj/CException.h"

int main(int argc, char** argv)
{
    try {
        return AppMain(argc, argv);
    } catch (const TObj::CException& e) {
        TObj::Warning(e);
        return -1;
    }
}
