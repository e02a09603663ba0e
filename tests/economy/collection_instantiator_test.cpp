/*
 * Tests the functions that fill a container with views made from a template child. Updating
 * connects the first children to the models, copies the template when there are too few and hides
 * the rest. Generating and appending add new copies instead, and an update over a fixed set of
 * views can only connect or hide them.
 */
#include "economy/collection_instantiator.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/economy/test_views.h"

namespace {
using golf::CollectionInstantiator;
using golf_test::CardView;
using golf_test::Child;
using golf_test::Shown;

class CollectionInstantiatorTest : public ::testing::Test {
 protected:
  // Counts connects per view, so a test can tell a view that was filled again from one left alone.
  std::vector<CardView*> Update(const std::vector<std::string>& models) {
    return CollectionInstantiator::Update<CardView>(box, models, [](CardView& v, const std::string& m) {
      v.shown = m;
      ++v.connects;
    });
  }
  engine::HeadlessRunner runner;
  // Starts with one child, the template, made after the runner above it has been built.
  engine::Transform& box = golf_test::ContainerWithTemplate();
};

TEST_F(CollectionInstantiatorTest, UpdateGrowsReusesAndHidesButNeverDestroys) {
  auto views = Update({"a", "b", "c"});
  ASSERT_EQ(box.childCount(), 3u);
  ASSERT_EQ(views.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Views come back in child order and point at the children themselves.
    EXPECT_EQ(views[i], &Child(box, i));
    EXPECT_TRUE(Shown(box, i));
    EXPECT_EQ(Child(box, i).shown, std::string(1, static_cast<char>('a' + i)));
  }
  // Copies keep the template's placement.
  EXPECT_EQ(box.GetChild(2)->localPosition(), box.GetChild(0)->localPosition());

  views = Update({"z"});
  EXPECT_EQ(box.childCount(), 3u);
  // Only connected views are returned, so the two hidden children are missing from the result.
  EXPECT_EQ(views, std::vector<CardView*>{&Child(box, 0)});
  EXPECT_TRUE(Shown(box, 0));
  EXPECT_FALSE(Shown(box, 1));
  EXPECT_FALSE(Shown(box, 2));
  EXPECT_EQ(Child(box, 0).shown, "z");
  // Still 1 from the first update: a child that is hidden is not connected again.
  EXPECT_EQ(Child(box, 1).connects, 1);
}

TEST_F(CollectionInstantiatorTest, NoRecordsHideTheTemplateTooUntilTheNextUpdate) {
  Update({"a", "b", "c"});
  EXPECT_TRUE(Update({}).empty());
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Shown(box, i));
  // Hidden children count as free views, so two are shown again and no copy is made.
  Update({"x", "y"});
  EXPECT_EQ(box.childCount(), 3u);
  EXPECT_TRUE(Shown(box, 0));
  EXPECT_TRUE(Shown(box, 1));
  EXPECT_FALSE(Shown(box, 2));
  EXPECT_EQ(Child(box, 1).shown, "y");
}

TEST_F(CollectionInstantiatorTest, GenerateAndAppendCopyTheTemplate) {
  CardView& shape = Child(box, 0);
  auto made = CollectionInstantiator::Generate(box, shape, 2);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->gameObject().name, "Card0");
  EXPECT_EQ(made[1]->gameObject().name, "Card1");
  auto appended = CollectionInstantiator::Append<CardView, std::string>(
      box, shape, {"p", "q"}, [](CardView& v, const std::string& m) { v.shown = m; });
  // One template, two generated and two appended copies make 5, so q sits at index 4.
  EXPECT_EQ(box.childCount(), 5u);
  EXPECT_EQ(appended[1], &Child(box, 4));
  EXPECT_EQ(Child(box, 4).shown, "q");
}

TEST_F(CollectionInstantiatorTest, ArgumentErrors) {
  engine::GameObject* empty = engine::GameObject::Create("EmptyBox");
  // Gives back the error's text, or a fixed text when the call returns normally. Another type of
  // exception escapes and fails the test.
  auto message = [](auto&& call) {
    try {
      call();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { CollectionInstantiator::Update<CardView, std::string>(empty->transform(), {"a"}); }),
            "Container EmptyBox is empty. Need at least one child element.");

  Update({"a", "b"});
  std::vector<CardView*> fixed{&Child(box, 0), &Child(box, 1)};
  // Three records for two fixed views is an error, where a container would simply get another
  // copy.
  EXPECT_EQ(message([&] { CollectionInstantiator::Update<CardView, std::string>(fixed, {"a", "b", "c"}); }),
            "Container have small elements. (Parameter 'fixViews')");
  EXPECT_EQ(message([&] { CollectionInstantiator::Update<CardView, std::string>(std::vector<CardView*>{}, {"a"}); }),
            "Container is empty. Need at least one child element.");
  // Nothing changed before the checks failed.
  EXPECT_EQ(Child(box, 1).shown, "b");

  auto* handMade = engine::GameObject::Create("HandMade", &empty->transform())->AddComponent<CardView>();
  // A view put together by hand is refused as a template; the test asks for an error but not for
  // its wording.
  EXPECT_NE(message([&] { CollectionInstantiator::Generate(empty->transform(), *handMade, 1); }), "no error");
}

TEST_F(CollectionInstantiatorTest, FixedViewsAreConnectedOrHidden) {
  Update({"a", "b", "c"});
  std::vector<CardView*> fixed{&Child(box, 0), &Child(box, 1), &Child(box, 2)};
  auto views = CollectionInstantiator::Update<CardView, std::string>(fixed, {"m", "n"},
                                                                      [](CardView& v, const std::string& m) { v.shown = m; });
  EXPECT_EQ(views.size(), 2u);
  EXPECT_EQ(Child(box, 1).shown, "n");
  // Two records fill the first two views, and the spare third one is hidden.
  EXPECT_FALSE(Shown(box, 2));
  EXPECT_EQ(box.childCount(), 3u);
}

}  // namespace
