#pragma once
#include <QObject>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace app {

// Calls from a worker thread made on the window's thread, in the order they were made. The
// calls pass through a standard mutex, not through Qt's event queue, so ThreadSanitizer sees
// every hand-over; Qt only carries the signal that there is something to do.
class WindowThreadCalls : public QObject {
    Q_OBJECT
public:
    // Lives on the thread that makes it: the window's.
    explicit WindowThreadCalls(QObject* parent);

    // Queues call for the window's thread and returns at once.
    void Post(std::function<void()> call);

    // Makes call on the window's thread and waits for its answer, or for what it raised. On the
    // window's thread itself it is made in place. Once the window closes it answers ifClosed
    // without waiting any longer.
    template <class Answer>
    Answer Ask(std::function<Answer()> call, Answer ifClosed);

    // True on the window's thread once it has closed; the calls still queued are dropped.
    bool Closed() const;
    // The window closes: the queue is dropped, waiting questions answer what they answer closed,
    // and nothing queued runs any more.
    void Close();

private:
    bool OnWindowThread() const;
    // Queues call and signals the window's thread; false once closed.
    bool Enqueue(std::function<void()> call);
    Q_INVOKABLE void runQueued();

    mutable std::mutex m_lock;
    std::condition_variable m_answered;
    std::deque<std::function<void()>> m_queue;
    bool m_closed = false;
};

template <class Answer>
Answer WindowThreadCalls::Ask(std::function<Answer()> call, Answer ifClosed)
{
    if (OnWindowThread())
        return Closed() ? ifClosed : call();
    struct Reply {
        std::optional<Answer> Value;
        std::exception_ptr Failure;
    };
    // Shared: a box the window shows may still answer after a closing has let the asker go.
    auto reply = std::make_shared<Reply>();
    const bool queued = Enqueue([this, reply, call = std::move(call)] {
        std::optional<Answer> value;
        std::exception_ptr failure;
        try {
            value.emplace(call());
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(m_lock);
        reply->Value = std::move(value);
        reply->Failure = failure;
        m_answered.notify_all();
    });
    if (!queued)
        return ifClosed;
    std::unique_lock lock(m_lock);
    m_answered.wait(lock, [&] { return reply->Value || reply->Failure || m_closed; });
    if (reply->Failure)
        std::rethrow_exception(reply->Failure);
    return reply->Value ? std::move(*reply->Value) : ifClosed;
}

} // namespace app
