/*
 * Passes strings between two threads through a bounded queue and sends the used ones back, so that
 * their memory can be filled again. A string travels from filling_ to ready_, to the receiver's
 * piece, to spare_ and back to filling_. One mutex guards the queue, the spares and the flags, and
 * one condition variable wakes either side. RelayPieces runs the receiving loop on the calling
 * thread and joins the producer before it looks at an error.
 */
#include "core/document/PieceRelay.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Routines {
namespace {

// Thrown inside the producer when the receiver has given up.
struct Stopped {};

class Relay final : public PieceRelay {
public:
    // Zero becomes one: with a limit of zero the queue could never be short enough and Fill would
    // wait until stopped.
    explicit Relay(std::size_t ahead) : ahead_(ahead == 0 ? 1 : ahead) {}

    std::string& Fill() override
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ready_.size() < ahead_ || stopped_; });
        if (stopped_)
            throw Stopped{};
        if (spare_.empty()) {
            filling_.clear();
        } else {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
            filling_.clear();
        }
        // The caller writes through this reference without the lock, which works because the
        // producer's thread alone touches filling_.
        return filling_;
    }

    void Send() override
    {
        const std::lock_guard lock(mutex_);
        ready_.push_back(std::move(filling_));
        changed_.notify_all();
    }

    void Produce(const std::function<void(PieceRelay&)>& produce)
    {
        try {
            produce(*this);
        } catch (const Stopped&) {
        } catch (...) {
            error_ = std::current_exception();
        }
        // Reached after a failure too: without done_ the receiver would wait in Take for ever.
        const std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }

    // The next piece, or false once the producer has ended and all are taken.
    bool Take(std::string& piece)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty() || done_; });
        // The queue is looked at before the end, so pieces sent before the producer failed are
        // still handed over.
        if (ready_.empty())
            return false;
        piece.swap(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return true;
    }

    void GiveBack(std::string& piece)
    {
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(piece));
    }

    void Stop()
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

    std::exception_ptr Error() const { return error_; }

private:
    const std::size_t ahead_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> ready_;
    std::vector<std::string> spare_;
    std::string filling_;
    bool done_ = false;
    bool stopped_ = false;
    std::exception_ptr error_; // written by the producer before done_
};

} // namespace

void RelayPieces(const std::function<void(PieceRelay&)>& produce, const std::function<void(std::string_view)>& consume,
                 std::size_t ahead)
{
    Relay relay(ahead);
    std::thread producer([&relay, &produce] { relay.Produce(produce); });
    std::exception_ptr consumerError;
    try {
        std::string piece;
        while (relay.Take(piece)) {
            consume(piece);
            relay.GiveBack(piece);
        }
    } catch (...) {
        consumerError = std::current_exception();
        relay.Stop();
    }
    // Error() takes no lock and relies on this join, which also has to come before the thread
    // object is destroyed.
    producer.join();
    if (relay.Error())
        std::rethrow_exception(relay.Error());
    if (consumerError)
        std::rethrow_exception(consumerError);
}

} // namespace Routines
