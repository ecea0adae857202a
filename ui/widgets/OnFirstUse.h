#pragma once
// A component that is made when it is first used rather than with its
// window: file dialogs list their folder and decode their pictures as soon
// as they exist, which took a good part of the start-up, while a pupil may
// never open one. It reads like the pointer it stands for.

#include <functional>
#include <utility>

namespace Ui {

template <class Component>
class OnFirstUse {
public:
    OnFirstUse() = default;
    explicit OnFirstUse(std::function<Component*()> make)
        : make_(std::move(make))
    {
    }

    Component* get() const
    {
        if (!made_ && make_)
            made_ = make_();
        return made_;
    }
    Component* operator->() const { return get(); }
    operator Component*() const { return get(); }

    // Whether it has been made yet (for tests of the start-up).
    bool IsMade() const { return made_ != nullptr; }

private:
    std::function<Component*()> make_;
    mutable Component* made_ = nullptr;
};

} // namespace Ui
