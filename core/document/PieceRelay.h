#pragma once
// Hands pieces of text from a second thread to this one, a few pieces ahead:
// while the receiver takes one piece, the next ones are made. A load in
// pieces spends most of its time in the editor's own insertion, so the
// reading and decoding of the file then cost no time of their own.

#include <functional>
#include <string>
#include <string_view>

namespace Routines {

class PieceRelay {
public:
    // The producer's side, called on the second thread: an empty buffer to
    // fill (waiting while enough pieces are ahead), then Send to pass it on.
    virtual std::string& Fill() = 0;
    virtual void Send() = 0;

protected:
    ~PieceRelay() = default;
};

// Runs produce on a second thread and hands each piece it sends to consume
// on this one, in order, with at most `ahead` pieces waiting. An exception
// from either side stops both and is thrown here once the thread has ended;
// the producer's comes first.
void RelayPieces(const std::function<void(PieceRelay&)>& produce, const std::function<void(std::string_view)>& consume,
                 std::size_t ahead = 4);

} // namespace Routines
