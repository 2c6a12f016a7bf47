// A text being rewritten at a moving position, for the formula evaluator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace nubo {

// A text being rewritten at a moving position. Every rewrite of the passes
// happens next to the position, so the characters before it are kept in
// `before_` and those from it on in the tail of `after_`, with free room in
// front: a rewrite costs the characters it touches, not a copy of the whole
// text, and a long formula stays linear per pass. The text and the positions
// are exactly those of rewriting one string.
class EditText {
public:
    // Starts over with `text`, the position at its start; the buffers keep
    // their capacity from one text to the next.
    void assign(std::string_view text) {
        before_.clear();
        after_.assign(text);
        start_ = 0;
    }

    std::size_t position() const { return before_.size(); }
    std::size_t size() const { return before_.size() + remaining(); }
    bool atEnd() const { return start_ == after_.size(); }
    std::string_view behind() const { return before_; }
    std::string_view ahead() const { return std::string_view(after_).substr(start_); }

    void advance(std::size_t n) {
        n = std::min(n, remaining());
        before_.append(after_, start_, n);
        start_ += n;
    }
    // Moves to `p`, or to the end when the text is shorter.
    void moveTo(std::size_t p) {
        if (p >= position()) {
            advance(p - position());
        } else {
            insertAhead(std::string_view(before_).substr(p));
            before_.resize(p);
        }
    }
    void rewind() { moveTo(0); }
    void dropAhead(std::size_t n) { start_ += std::min(n, remaining()); }
    void truncateBehind(std::size_t length) { before_.resize(length); }
    void eraseFirst() { before_.erase(0, 1); }
    void appendBehind(std::string_view s) { before_ += s; }
    // Inserts `s` at the position; the position stays in front of it. `s`
    // must not lie in this text's own buffers ahead of the position.
    void insertAhead(std::string_view s) {
        if (s.size() > start_) {
            // Room in front as large as the text, so that growing stays rare.
            const std::size_t rest = remaining();
            const std::size_t room = s.size() + rest + 32;
            after_.resize(room + rest);
            std::copy_backward(after_.begin() + static_cast<std::ptrdiff_t>(start_),
                               after_.begin() + static_cast<std::ptrdiff_t>(start_ + rest), after_.end());
            start_ = room;
        }
        start_ -= s.size();
        std::copy(s.begin(), s.end(), after_.begin() + static_cast<std::ptrdiff_t>(start_));
    }
    std::string text() const { return before_ + std::string(ahead()); }

private:
    std::size_t remaining() const { return after_.size() - start_; }

    std::string before_;
    std::string after_;
    std::size_t start_ = 0;
};

}  // namespace nubo
