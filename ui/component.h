#pragma once
// Views with state. A component is a view whose body is built from per-view state kept by its
// identity (ui/identity.h): the view host builds the body again whenever that state, or an
// observable the body reads, changes, and the state outlives every rebuild for as long as a
// view of that identity is placed. When the identity goes (the view leaves the tree, or its
// key, position or kind changes), its state, tasks and subscriptions go with it.
//
// The body runs while the host resolves the tree, before layout; what it asks to happen (appear
// handlers, change handlers, tasks) runs after the rebuild is laid out, never during it.

#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/secret_bytes.h"
#include "platform/clock.h"
#include "ui/animation.h"
#include "ui/environment.h"
#include "ui/identity.h"
#include "ui/observable.h"
#include "ui/view.h"

namespace ui {

namespace detail {

// What a component's state reaches to ask for a rebuild: the host, if it is still there.
class Invalidator {
 public:
  virtual ~Invalidator() = default;
  // Every body is built again.
  virtual void invalidate(const Transaction& transaction) = 0;
  // Only the body of the component `id` is built again (and what it builds anew).
  virtual void invalidate(const Transaction& transaction, ViewId id) = 0;
};

template <class T>
struct StateCell {
  T value;
};

// A name asked for as one type after it held another: a programming error. It stops a debug
// build; a release build says so on standard error and starts the name afresh.
void slotTypeMismatch(const char* what, const std::string& name, const std::type_info& held,
                      const std::type_info& asked);

struct ComponentRecord;

}  // namespace detail

// The name of one value of a component's state together with its type, so that one name cannot
// be read as two types: `inline const StateKey<double> kOffset{"offset"};`.
template <class T>
struct StateKey {
  std::string name;
};

// One value of a component's state. Copies share the value; setting it rebuilds the host in a
// later turn of the run loop (one rebuild for all the changes of one turn), with `animation`
// for the changes it brings, if given.
template <class T>
class State {
 public:
  const T& get() const { return cell_->value; }
  const T& operator*() const { return cell_->value; }
  const T* operator->() const { return &cell_->value; }
  void set(T value) const { set(std::move(value), Transaction{}); }
  void set(T value, Animation animation) const { set(std::move(value), Transaction{animation, false}); }
  // `completion` runs once the change has finished moving (ui/animation.h).
  void set(T value, Animation animation, std::function<void()> completion) const {
    set(std::move(value), Transaction{animation, false, {std::move(completion)}});
  }
  void set(T value, const Transaction& transaction) const {
    cell_->value = std::move(value);
    if (auto host = host_.lock()) host->invalidate(transaction, owner_);
  }

 private:
  friend class Component;
  State(std::shared_ptr<detail::StateCell<T>> cell, std::weak_ptr<detail::Invalidator> host, ViewId owner)
      : cell_(std::move(cell)), host_(std::move(host)), owner_(owner) {}
  std::shared_ptr<detail::StateCell<T>> cell_;
  std::weak_ptr<detail::Invalidator> host_;
  // Only the component that holds the state reads it, or hands it to what its body builds.
  ViewId owner_;
};

// Whether the task it was given to is still wanted: false once its key changed or its view left.
class TaskToken {
 public:
  bool cancelled() const { return *cancelled_; }

 private:
  friend class Component;
  friend struct detail::ComponentRecord;
  explicit TaskToken(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
  std::shared_ptr<bool> cancelled_;
};

// What a component's body is given: its identity, environment and state, and the handlers it
// may register.
class Component {
 public:
  Component(detail::ComponentRecord& record, const Environment& environment,
            std::weak_ptr<detail::Invalidator> host)
      : record_(record), environment_(environment), host_(std::move(host)) {}
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  ViewId id() const;
  const Environment& environment() const { return environment_; }

  // The state named `name`, holding `initial` when the component is first built. A name holds
  // one type for the component's life: asking for it as another is a programming error.
  template <class T>
  State<T> state(const StateKey<T>& key, std::type_identity_t<T> initial) {
    return state<T>(key.name, std::move(initial));
  }
  template <class T>
  State<T> state(const std::string& name, T initial) {
    std::any& slot = stateSlot(name);
    auto* cell = std::any_cast<std::shared_ptr<detail::StateCell<T>>>(&slot);
    if (!cell) {
      if (slot.has_value())
        detail::slotTypeMismatch("state", name, slot.type(), typeid(std::shared_ptr<detail::StateCell<T>>));
      slot = std::make_shared<detail::StateCell<T>>(detail::StateCell<T>{std::move(initial)});
      cell = std::any_cast<std::shared_ptr<detail::StateCell<T>>>(&slot);
    }
    return State<T>(*cell, host_, id());
  }

  // Called once after the first rebuild that places this component, and once after the
  // rebuild that no longer does.
  void onAppear(std::function<void()> handler);
  void onDisappear(std::function<void()> handler);

  // Called after a rebuild in which `value` (watched under `name`) differs from the last
  // build's, with the old and new values; not for the value the component was first built with.
  template <class T>
  void onChange(const std::string& name, const T& value,
                std::type_identity_t<std::function<void(const T&, const T&)>> handler) {
    std::any& slot = watchSlot(name);
    if (slot.has_value() && slot.type() != typeid(T)) detail::slotTypeMismatch("watched value", name, slot.type(), typeid(T));
    if (const T* old = std::any_cast<T>(&slot); old && !(*old == value)) {
      after([handler = std::move(handler), before = *old, now = value] { handler(before, now); });
    }
    slot = value;
  }

  // Starts `start` after the rebuild in which the component appears or `key` changes; the
  // token it gets is cancelled when the key changes again or the component leaves.
  void task(const std::string& key, std::function<void(TaskToken)> start);

  // Builds this body again whenever `observable` changes, for as long as this body keeps asking,
  // with the transaction the change was made with.
  void observe(const Observable& observable);
  // Builds this body again at `due` on the platform clock (once, however often the body asks).
  void rebuildAt(platform::MonoTime due);

 private:
  std::any& stateSlot(const std::string& name);
  std::any& watchSlot(const std::string& name);
  void after(std::function<void()> work);

  detail::ComponentRecord& record_;
  const Environment& environment_;
  std::weak_ptr<detail::Invalidator> host_;
};

// A view of kind `kind` built by `body` from its state.
View component(std::string kind, std::function<View(Component&)> body);

namespace detail {

// What a component with inputs was built from, kept to compare with what the next build hands
// it.
class ComponentInputs {
 public:
  virtual ~ComponentInputs() = default;
  virtual bool equals(const ComponentInputs& other) const = 0;
};

template <class Inputs>
class HeldInputs final : public ComponentInputs {
 public:
  explicit HeldInputs(Inputs held) : value(std::move(held)) {}
  bool equals(const ComponentInputs& other) const override {
    return typeid(other) == typeid(*this) && static_cast<const HeldInputs&>(other).value == value;
  }
  const Inputs value;
};

View component(std::string kind, std::shared_ptr<const ComponentInputs> inputs, std::function<View(Component&)> body);

}  // namespace detail

// A view of kind `kind` built by `body` from `inputs` and its state, whose body runs only when
// something it shows may have changed. A parent that builds it again with inputs equal (==) to
// the last build's, in an equal environment, while none of its own state or observables
// changed, gets the views it placed last time, laid out as they were, without `body` running.
// The component then keeps the newest inputs and body: when its state changes later, `body`
// runs with what the parent handed it last, not with what it last ran with.
//
// So the inputs must hold everything the body shows and everything it reads outside its state
// and the environment: texts (already translated), values, flags such as "dragged" or "first
// in the list". What the body reads from an observable it must observe (Component::observe),
// for the observable, not the parent, is then what builds it again.
//
// Handlers cannot be compared. The ones the body hands to its views stay those of the run that
// built them for as long as the body is skipped, so each must do the same whichever build made
// it: forward to an owner that outlives the views (a store, an event sink) with nothing taken
// from the build but what the inputs hold (an id, a row). Carried in the inputs, such a handler
// is left out of their ==. A handler that captures a value the inputs do not hold is a fault:
// it acts on a stale value while the body is skipped.
//
// Main thread only, as every body; == runs there, during the build, and should cost little
// next to the body it saves.
template <class Inputs>
  requires std::equality_comparable<Inputs> && std::copy_constructible<Inputs>
View component(std::string kind, Inputs inputs,
               std::type_identity_t<std::function<View(Component&, const Inputs&)>> body) {
  auto held = std::make_shared<const detail::HeldInputs<Inputs>>(std::move(inputs));
  std::function<View(Component&)> run = [held, body = std::move(body)](Component& c) { return body(c, held->value); };
  return detail::component(std::move(kind), std::move(held), std::move(run));
}

// Content built again every `period` from the moment it first appears (a short period, such as
// a thirtieth of a second, makes it follow every frame); it is given the calendar time. Only the
// content is built again, never the views around it.
View timeline(platform::Duration period, std::function<View(platform::WallTime)> content);

struct TextFieldOptions {
  bool autofocus = false;   // takes typing while no other field has been clicked
  std::function<void()> onSubmit{};  // Return
};
// One line of editable text kept in `text`; `placeholder` shows while it is empty and labels it.
// With the focus it shows a blinking caret, or its selection; it takes typing, the arrow keys
// (with Shift to select, with Command to the ends), a press to place the caret and a drag to
// select, and Command-A, -C, -X and -V through the general pasteboard.
View textField(std::string placeholder, State<std::string> text, TextFieldOptions options = {});
// A text field for a password: it shows a bullet for each character, never gives its text away
// (not to the pasteboard, nor to assistive technology, which reads it as a secure text field),
// and keeps it in storage that is wiped before it is let go of, on every edit; its owner lets go
// of the text by setting an empty one.
View secureField(std::string placeholder, State<base::SecretBytes> text, TextFieldOptions options = {});

}  // namespace ui
