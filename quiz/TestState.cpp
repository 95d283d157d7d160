#include "TestState.h"

TestRunState& Run()
{
    static TestRunState state;
    return state;
}
