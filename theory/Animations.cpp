// The handlers of the pages' drawing surfaces and buttons. The drawings they start are the
// theory animations; until those are drawn a click leaves the surface as it is.

#include "TheoryPages.h"

namespace theory {

void TheoryPages::Chart2Click() { }

void TheoryPages::BBMSUClick() { }

void TheoryPages::BBLSSUClick() { }

void TheoryPages::BBFISUClick() { }

void TheoryPages::Chart1Click() { }

void TheoryPages::BBFasClick() { }

void TheoryPages::ChartPCPClick() { }

void TheoryPages::BBPCPClick() { }

void TheoryPages::ChartBaseClick() { }

void TheoryPages::BBBaseClick() { }

} // namespace theory
