// Pieces made on a second thread reach the receiver on this one, all of them
// and in order, however few may wait; a failure on either side ends both and
// is thrown to the caller.

#include "core/document/PieceRelay.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Routines::PieceRelay;
using Routines::RelayPieces;

void SendNumbers(PieceRelay& relay, int count)
{
    for (int i = 0; i < count; ++i) {
        std::string& piece = relay.Fill();
        EXPECT_TRUE(piece.empty()) << "a reused buffer keeps an old piece";
        piece = std::to_string(i) + ",";
        relay.Send();
    }
}

TEST(PieceRelayTest, EveryPieceArrivesInOrderOnTheCallersThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    for (std::size_t ahead : {0U, 1U, 4U, 1000U}) {
        std::string expected;
        for (int i = 0; i < 500; ++i)
            expected += std::to_string(i) + ",";
        std::string received;
        RelayPieces([](PieceRelay& relay) { SendNumbers(relay, 500); },
                    [&](std::string_view piece) {
                        EXPECT_EQ(std::this_thread::get_id(), caller);
                        received += piece;
                    },
                    ahead);
        EXPECT_EQ(received, expected) << "ahead " << ahead;
    }
    // A producer that sends nothing ends the relay at once.
    int calls = 0;
    RelayPieces([](PieceRelay&) {}, [&](std::string_view) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(PieceRelayTest, AProducersFailureComesAfterWhatItSent)
{
    std::string received;
    EXPECT_THROW(RelayPieces(
                     [](PieceRelay& relay) {
                         SendNumbers(relay, 3);
                         throw std::runtime_error("the disk went away");
                     },
                     [&](std::string_view piece) { received += piece; }, 1),
                 std::runtime_error);
    EXPECT_EQ(received, "0,1,2,");
}

TEST(PieceRelayTest, AReceiversFailureStopsAProducerThatWouldNeverEnd)
{
    int taken = 0;
    EXPECT_THROW(RelayPieces([](PieceRelay& relay) { SendNumbers(relay, 1 << 30); },
                             [&](std::string_view) {
                                 if (++taken == 10)
                                     throw std::length_error("no room for more");
                             }),
                 std::length_error);
    EXPECT_EQ(taken, 10);
}

} // namespace
