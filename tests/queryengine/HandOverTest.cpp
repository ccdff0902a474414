#include "companions/queryengine/HandOver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace zentyr::test {
namespace {

using qe::HandOverLock;
using qe::HandOverSignal;

/// One place between two threads: the producer waits for it to be free, the consumer for it to be full. A change that
/// wakes nobody who sleeps leaves a side waiting for ever.
struct OnePlace
{
    HandOverLock lock;
    HandOverSignal filled;
    HandOverSignal emptied;
    bool isFull = false;
    std::uint32_t value = 0;
};

/// Work of the slower side before every so many values, so that the other side waits there and sleeps, and else none,
/// so that it mostly finds the change made.
void workBefore(std::uint32_t value)
{
    if (value % 256 != 255)
        return;
    volatile std::uint32_t sum = 0;
    for (std::uint32_t step = 0; step < 1000000; ++step)
        sum = sum + step;
}

// Every value comes across once and in its order, whichever side is slower.
TEST(HandOverTest, PassesEveryValueInItsOrderWhicheverSideWaits)
{
    constexpr std::uint32_t count = 20000;
    for (const bool producerIsSlow : {false, true}) {
        OnePlace place;
        std::thread producer([&] {
            for (std::uint32_t value = 0; value < count; ++value) {
                if (producerIsSlow)
                    workBefore(value);
                std::unique_lock held(place.lock);
                place.emptied.wait(held, [&] { return !place.isFull; });
                place.value = value;
                place.isFull = true;
                place.filled.notify();
            }
        });
        std::vector<std::uint32_t> received;
        for (std::uint32_t index = 0; index < count; ++index) {
            if (!producerIsSlow)
                workBefore(index);
            std::unique_lock held(place.lock);
            place.filled.wait(held, [&] { return place.isFull; });
            received.push_back(place.value);
            place.isFull = false;
            place.emptied.notify();
        }
        producer.join();
        ASSERT_EQ(received.size(), count);
        for (std::uint32_t index = 0; index < count; ++index)
            ASSERT_EQ(received[index], index) << "slow producer " << producerIsSlow;
    }
}

} // namespace
} // namespace zentyr::test
