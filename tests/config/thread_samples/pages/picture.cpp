// A page that draws on a thread of its own; the comment's std::async is not counted.
#include <future>

void Draw() {
    auto picture = std::async(std::launch::async, [] {});
}
