/*
 * Tests a binder that keeps a container's child views in step with a reactive list or dictionary.
 * Appending copies a given template and leaves it in place, while updating reuses the children
 * already there and hides the last one instead of destroying it. The tests bind through Connect,
 * change the collection and compare links, children and disposal counts. Disposing stops the
 * following but keeps the views, clearing destroys them, and a Dispose after either is an error.
 */
#include "economy/collection_binder.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/engine.h"
#include "tests/economy/test_views.h"

namespace {
using golf::CollectionBinder;
using golf::ObjectDisposedError;
using golf_test::CardView;
using golf_test::Child;
using golf_test::Shown;
using State = golf::CollectionInstantiator::ReactiveModifyState;
using Binder = CollectionBinder<CardView, std::string>;

class CollectionBinderTest : public ::testing::Test {
 protected:
  // Fills the view and remembers the state the binder was in; the returned subscription
  // counts its disposal under the record's name.
  Binder::Connector Connect() {
    // Runs once per connect, for the first records and again for added or replaced ones, so states
    // lists the binder's state during those calls.
    return [this](CardView& view, const std::string& model) {
      view.shown = model;
      ++view.connects;
      states.push_back(binder.ModifyState());
      // Copies model, since the record may have left the collection by the time its link is
      // disposed.
      return engine::Subscription::FromAction([this, model] { ++disposed[model]; });
    };
  }
  std::vector<std::string> Bound() const {
    std::vector<std::string> out;
    for (const auto& link : binder.Links()) out.push_back(link->View()->shown);
    return out;
  }
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> out;
    for (engine::Transform* child : box.children()) out.push_back(child->gameObject().name);
    return out;
  }

  engine::HeadlessRunner runner;
  // Declared after runner, so the engine is set up before the container is made.
  engine::Transform& box = golf_test::ContainerWithTemplate();
  std::vector<State> states;
  // Counts per name, so a link disposed twice would show as 2 and one never disposed as 0.
  std::map<std::string, int> disposed;
  Binder binder;  // last: its links are disposed into `disposed` when it goes
};

TEST_F(CollectionBinderTest, AppendFollowsEveryListChange) {
  engine::ReactiveCollection<std::string> list({"a", "b"});
  CardView& shape = Child(box, 0);
  binder.AppendAndSubscribeReactive(box, shape, list, Connect());
  EXPECT_EQ(box.childCount(), 3u);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Card", "0", "1"}));
  EXPECT_EQ(Bound(), (std::vector<std::string>{"a", "b"}));

  list.Insert(0, "c");  // new views go last whatever the index
  EXPECT_EQ(Bound(), (std::vector<std::string>{"a", "b", "c"}));
  // The index is applied to the links, which stand in the order a, b, c: the list loses c, while
  // the binder disposes a.
  list.RemoveAt(0);
  EXPECT_EQ(disposed["a"], 1);
  EXPECT_EQ(box.childCount(), 3u);
  EXPECT_EQ(Bound(), (std::vector<std::string>{"b", "c"}));

  CardView* replacedView = binder.Links()[1]->View();
  // Replacing keeps the view object: the subscription for c ends and the same view now shows d.
  list.SetItem(1, "d");
  EXPECT_EQ(binder.Links()[1]->View(), replacedView);
  EXPECT_EQ(binder.Links()[1]->Model(), "d");
  EXPECT_EQ(disposed["c"], 1);
  EXPECT_EQ(states.back(), State::None);

  list.Move(0, 1);
  EXPECT_EQ(Bound(), (std::vector<std::string>{"d", "b"}));
  EXPECT_EQ(binder.Links()[1]->View()->transform().GetSiblingIndex(), 1u);

  list.Clear();
  EXPECT_TRUE(binder.Links().empty());
  EXPECT_EQ(box.childCount(), 1u);
  EXPECT_EQ(disposed["b"], 1);
  EXPECT_EQ(disposed["d"], 1);
}

TEST_F(CollectionBinderTest, UpdateReusesChildrenAndKeepsTheLastOneAsTemplate) {
  engine::ReactiveCollection<std::string> list({"a", "b"});
  binder.UpdateAndSubscribeReactive(box, list, Connect());
  // The template itself serves as the first view, so two records need one copy, where appending
  // would make two.
  EXPECT_EQ(box.childCount(), 2u);
  EXPECT_EQ(Child(box, 0).shown, "a");
  EXPECT_EQ(states, (std::vector<State>{State::Add, State::Add}));
  EXPECT_EQ(binder.ModifyState(), State::None);

  list.SetItem(0, "r");
  // An updated list reports Replace during the connect; the appended list in the test above
  // reports None for the same change.
  EXPECT_EQ(states.back(), State::Replace);
  EXPECT_EQ(binder.ModifyState(), State::None);

  list.RemoveAt(1);
  list.RemoveAt(0);
  // The last view is hidden, not destroyed, and serves the next add.
  ASSERT_EQ(box.childCount(), 1u);
  EXPECT_FALSE(Shown(box, 0));
  CardView* kept = &Child(box, 0);
  list.Add("n");
  EXPECT_EQ(box.childCount(), 1u);
  EXPECT_EQ(binder.Links()[0]->View(), kept);
  EXPECT_TRUE(Shown(box, 0));
  EXPECT_EQ(kept->shown, "n");
}

TEST_F(CollectionBinderTest, UpdateWithNoItemsHidesTheTemplate) {
  // Starts with three children, the template and two copies, so the empty list has more than one
  // view to hide.
  golf::CollectionInstantiator::Generate(box, Child(box, 0), 2);
  engine::ReactiveCollection<std::string> list;
  binder.UpdateAndSubscribeReactive(box, list, Connect());
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Shown(box, i));
  list.Add("x");
  list.Add("y");
  // The records x and y take the first two hidden children, so nothing is copied and the third
  // stays hidden.
  EXPECT_EQ(box.childCount(), 3u);
  EXPECT_EQ(Bound(), (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(Shown(box, 2));
}

TEST_F(CollectionBinderTest, DictionaryRemovalsFindTheirViewsAfterEarlierOnes) {
  engine::ReactiveDictionary<std::string, std::string> cards;
  cards.Add("k1", "a");
  cards.Add("k2", "b");
  cards.Add("k3", "c");
  cards.Add("k4", "d");
  binder.UpdateAndSubscribeReactive(box, cards, Connect());
  cards.Remove("k2");
  // With b gone, c has moved from place 2 to place 1; removing by its first position would now hit
  // d.
  cards.Remove("k3");
  EXPECT_EQ(Bound(), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(disposed["b"], 1);
  EXPECT_EQ(disposed["c"], 1);
  EXPECT_EQ(disposed["a"] + disposed["d"], 0);

  cards.Set("k4", "e");
  EXPECT_EQ(Bound(), (std::vector<std::string>{"a", "e"}));
  EXPECT_EQ(states.back(), State::None);
  cards.Add("k5", "f");
  EXPECT_EQ(Bound(), (std::vector<std::string>{"a", "e", "f"}));
  cards.Clear();
  EXPECT_TRUE(binder.Links().empty());
  EXPECT_EQ(box.childCount(), 1u);
}

TEST_F(CollectionBinderTest, AppendedDictionaryCopiesTheTemplate) {
  engine::ReactiveDictionary<std::string, std::string> cards;
  cards.Add("k1", "a");
  binder.AppendAndSubscribeReactive(box, Child(box, 0), cards, Connect());
  cards.Add("k2", "b");
  // The template and two copies make 3; removing k1 destroys its copy and leaves 2.
  EXPECT_EQ(box.childCount(), 3u);
  cards.Remove("k1");
  EXPECT_EQ(Bound(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(box.childCount(), 2u);
}

TEST_F(CollectionBinderTest, DisposeEndsFollowingAndTwiceIsAnError) {
  engine::ReactiveCollection<std::string> list({"a"});
  binder.UpdateAndSubscribeReactive(box, list, Connect());
  // The shared pointer keeps the link alive past the binder's Dispose, so the link's own error can
  // be checked.
  std::shared_ptr<Binder::Link> link = binder.Links()[0];
  binder.Dispose();
  EXPECT_EQ(disposed["a"], 1);
  list.Add("b");
  EXPECT_EQ(box.childCount(), 1u);
  EXPECT_TRUE(Shown(box, 0));  // the views stay
  EXPECT_THROW(binder.Dispose(), ObjectDisposedError);
  try {
    link->Dispose();
    // Reached only when the second Dispose does not throw.
    ADD_FAILURE();
  } catch (const ObjectDisposedError& e) {
    EXPECT_EQ(e.ObjectName, "0");
  }
}

TEST_F(CollectionBinderTest, ClearDestroysTheViews) {
  engine::ReactiveCollection<std::string> list({"a", "b"});
  binder.AppendAndSubscribeReactive(box, Child(box, 0), list, Connect());
  binder.Clear();
  EXPECT_EQ(box.childCount(), 1u);
  // One disposal for each of the two records; the one child left is the template.
  EXPECT_EQ(disposed["a"] + disposed["b"], 2);
  EXPECT_THROW(binder.Dispose(), ObjectDisposedError);
}

}  // namespace
