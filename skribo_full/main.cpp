#include "tulk/util/clogger.h"

int main(int, char**)
{
    tulk::LogLine(tulk::LogNormal, "Skribo Tinker - release 38");
    tulk::CLogger::DeleteSingleton();
    return 0;
}
