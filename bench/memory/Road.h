#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// A scripted road through the program's windows, walked from the event loop. Each step waits
// until it is ready (a window is up, no drawing runs) and then acts. A step's action may block
// (a modal window, an animation): the road goes on from the nested event loop, so a later step
// can answer the window that an earlier one opened.
class Road : public QObject
{
public:
    struct Step
    {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit Road(std::vector<Step> steps, int stallSeconds = 120);

    // Starts walking; `finished` runs after the last step's action has returned, `failed` if a
    // step has not become ready within the stall time.
    void Walk(std::function<void()> finished, std::function<void(const std::string&)> failed);

private:
    void Poll();

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_starting = false; // an action is posted and has not started yet
    std::size_t m_running = 0; // actions started and not yet returned
    int m_stallSeconds;
    double m_readySince = 0;
    QTimer m_poll;
    std::function<void()> m_finished;
    std::function<void(const std::string&)> m_failed;
};

} // namespace bench
