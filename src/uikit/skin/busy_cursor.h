#pragma once
// The busy cursor, nested: the first BeginBusyCursor shows the hourglass over the whole
// application, the matching last EndBusyCursor puts back the cursor there was before.
namespace tzgm::uikit {

void BeginBusyCursor();
// Ends one BeginBusyCursor; one too many does nothing.
void EndBusyCursor();
// How many BeginBusyCursor calls are open.
int BusyCursorDepth();

// Begin on creation, end on destruction, also when a step in between throws.
class BusyCursorScope {
public:
    BusyCursorScope() { BeginBusyCursor(); }
    ~BusyCursorScope() { EndBusyCursor(); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;
};

} // namespace tzgm::uikit
