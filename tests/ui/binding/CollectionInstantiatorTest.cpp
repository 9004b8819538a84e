/*
 * Checks that a container's children follow a reactive collection or dictionary once a binder is
 * attached, and that the one-shot operations show, hide and copy children as asked. A typical test
 * builds the scene with MakeContainer, subscribes the binder in its Update or Append form with
 * Connector(), changes the models, then compares Children(), Links() or the log with expected
 * text. MakeContainer has to come first because it sets the pointers the later steps dereference.
 * Connector() fills a view and also writes calls and releases to the shared log, which is how the
 * order of those events is checked. Table rows cover ordinary changes, while separate tests cover
 * release, failing connectors and refused input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "rx/ObjectDisposedException.h"
#include "rx/ReactiveCollection.h"
#include "rx/ReactiveDictionary.h"
#include "support/TestHost.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/binding/CollectionInstantiatorBinder.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The view type bound in these tests. Its text changes only when a connector writes it, so a
// hidden or reused child still shows its last model.
class VItem : public engine::MonoBehaviour {
public:
    std::string shown;
};

using Binder = CollectionInstantiator<VItem, std::string>;
using State = CollectionInstantiator<>::ReactiveModifyState;

// Selects the binder's entry point: Update reuses the container's own children, Append starts from
// a separate template view.
enum class Form { Update, Append };

class ListFixture : public engine::testing::EngineTest {
protected:
    // Children are named T0, T1 and so on, and start shown with empty text. The template is
    // created outside the container and hidden, so it is not counted by childCount(), and a copy
    // of it has to be shown explicitly.
    void MakeContainer(int children) {
        container = GameObject::Create("List")->transform();
        for (int i = 0; i < children; ++i)
            GameObject::Create("T" + std::to_string(i), container)->AddComponent<VItem>();
        auto* templateObject = GameObject::Create("Template");
        templateObject->SetActive(false);
        templateView = templateObject->AddComponent<VItem>();
    }

    // Fills the view and reports what it released.
    Binder::Connector Connector() {
        // Reads the binder's state during the call, so the log tells an add from a replace, as in
        // "A add" and "B replace". The entry is written before the possible throw, so a failing
        // call is logged too.
        return [this](VItem* view, const std::string& model) {
            log.push_back(model + (binder.ModifyState() == State::Replace ? " replace"
                                   : binder.ModifyState() == State::Add   ? " add"
                                                                          : " none"));
            // Throws before the view is written and before a disposable exists, so a failed model
            // leaves no text on the view and no "release" entry in the log.
            if (model == throwingModel) throw std::runtime_error("connector failed");
            view->shown = model;
            // The model is captured by value because the release runs long after the reference
            // passed to the connector may have ended.
            return rx::Disposable::Create([this, model] { log.push_back("release " + model); });
        };
    }

    // "name:shown" per child, "~" before a hidden one.
    std::string Children() const {
        // Every child must carry a VItem, since the component is dereferenced without a check. A
        // shown child 0 with model A next to an untouched hidden T1 gives "0:A ~T1:".
        std::string text;
        for (int i = 0; i < container->childCount(); ++i) {
            GameObject* child = container->GetChild(i)->gameObject();
            if (!text.empty()) text += ' ';
            text +=
                (child->activeSelf() ? "" : "~") + child->name() + ":" + child->GetComponent<VItem>()->shown;
        }
        return text;
    }

    // Joins the models in link order, which is how a test sees that links moved along with their
    // views. No links give an empty string.
    std::string Links() const {
        std::string text;
        for (const auto& link : binder.Links()) text += (text.empty() ? "" : " ") + link->Model();
        return text;
    }

    // Link i's view is child i.
    void ExpectLinksMatchChildren() const {
        // Walks the links and not the children, so hidden children after the bound ones are
        // allowed, but a hidden or unbound child between them is a failure. The ASSERT leaves only
        // this helper; the calling test goes on.
        for (std::size_t i = 0; i < binder.Links().size(); ++i) {
            ASSERT_NE(binder.Links()[i]->View(), nullptr);
            EXPECT_EQ(binder.Links()[i]->View()->transform(), container->GetChild(static_cast<int>(i)))
                << "link " << i;
        }
    }

    Transform* container = nullptr;
    VItem* templateView = nullptr;
    std::vector<std::string> log;
    // The model that makes the connector throw. A test turns failures off by setting it to a text
    // that none of its later models use.
    std::string throwingModel = "!";
    Binder binder;  // last: its release at the end still writes the log
};

// One row of the collection table: the starting scene, one change, and the expected text before
// and after it.
struct CollectionCase {
    std::string name;
    Form form;
    int children;
    std::vector<std::string> models;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The parameter
    // is const, yet the rows call Add, RemoveAt and the like through it, so these must stay
    // callable on a const collection.
    void (*change)(const rx::ReactiveCollection<std::string>&);
    std::string children0;  // after the binding
    std::string childrenAfter;
    std::string linksAfter;
};

// Lets the test framework print a failing row by its name and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const CollectionCase& c) {
    return out << c.name;
}

class CollectionBinding : public ListFixture, public ::testing::WithParamInterface<CollectionCase> {};

TEST_P(CollectionBinding, ChildrenFollowTheCollection) {
    const CollectionCase& c = GetParam();
    MakeContainer(c.children);
    // This local is destroyed before the fixture's binder, so the binder's final release runs when
    // the collection is already gone.
    rx::ReactiveCollection<std::string> models(c.models);
    if (c.form == Form::Update)
        binder.UpdateAndSubscribeReactive(*container, models, Connector());
    else
        binder.AppendAndSubscribeReactive(*container, *templateView, models, Connector());
    // Checked before the change, so a wrong first binding is not mistaken for a wrong reaction to
    // the change.
    EXPECT_EQ(Children(), c.children0);
    c.change(models);
    EXPECT_EQ(Children(), c.childrenAfter);
    EXPECT_EQ(Links(), c.linksAfter);
    ExpectLinksMatchChildren();
    // The modify state holds only while a change is being applied and must be back at None
    // afterwards.
    EXPECT_EQ(binder.ModifyState(), State::None);
}

// clang-format off
const CollectionCase CollectionCases[] = {
    {"AnEmptyCollectionHidesEveryChildAndAnAddReusesChildZero", Form::Update, 3, {},
     [](const auto& m) { m.Add("A"); }, "~T0: ~T1: ~T2:", "0:A ~T1: ~T2:", "A"},
    {"MoreModelsThanChildrenAppendCopiesOfChildZero", Form::Update, 2, {"A", "B", "C", "D", "E"},
     [](const auto&) {}, "0:A 1:B 2:C 3:D 4:E", "0:A 1:B 2:C 3:D 4:E", "A B C D E"},
    {"FewerModelsThanChildrenHideTheRest", Form::Update, 4, {"A", "B"}, [](const auto& m) { m.Add("C"); },
     "0:A 1:B ~T2: ~T3:", "0:A 1:B 2:C ~T3:", "A B C"},
    {"RemovingTheOnlyModelHidesItsView", Form::Update, 1, {"A"}, [](const auto& m) { m.RemoveAt(0); }, "0:A",
     "~0:A", ""},
    {"RemovingAModelDestroysItsViewAndTheOthersMoveUp", Form::Update, 3, {"A", "B", "C"},
     [](const auto& m) { m.RemoveAt(1); }, "0:A 1:B 2:C", "0:A 2:C", "A C"},
    {"AReplaceKeepsTheView", Form::Update, 2, {"A", "B"}, [](const auto& m) { m.SetItem(1, "C"); }, "0:A 1:B",
     "0:A 1:C", "A C"},
    {"MovingThreeToZero", Form::Update, 4, {"A", "B", "C", "D"}, [](const auto& m) { m.Move(3, 0); },
     "0:A 1:B 2:C 3:D", "3:D 0:A 1:B 2:C", "D A B C"},
    {"MovingZeroToTwo", Form::Append, 0, {"A", "B", "C", "D"}, [](const auto& m) { m.Move(0, 2); },
     "0:A 1:B 2:C 3:D", "1:B 2:C 0:A 3:D", "B C A D"},
    {"AResetInTheUpdateFormKeepsTheLastViewHidden", Form::Update, 1, {"A", "B", "C", "D"},
     [](const auto& m) { m.Clear(); }, "0:A 1:B 2:C 3:D", "~3:D", ""},
    {"AResetInTheAppendFormDestroysEveryView", Form::Append, 0, {"A", "B", "C", "D"},
     [](const auto& m) { m.Clear(); }, "0:A 1:B 2:C 3:D", "", ""},
    {"TheAppendFormAddsANewCopyEachTime", Form::Append, 0, {"A"},
     [](const auto& m) {
         // A copy is named by its position when it is made, not by a running counter. With A at 0,
         // B becomes 1; removing A leaves B at position 0 but still named 1; C then arrives at
         // position 1 and is also named 1, hence "1:B 1:C".
         m.Add("B");
         m.RemoveAt(0);
         m.Add("C");
     },
     "0:A", "1:B 1:C", "B C"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Changes, CollectionBinding, ::testing::ValuesIn(CollectionCases),
                         [](const auto& info) { return info.param.name; });

// One row of the dictionary table. It has no field for the starting text because all rows begin
// with the same three keys.
struct DictionaryCase {
    std::string name;
    Form form;
    void (*change)(const rx::ReactiveDictionary<std::string, std::string>&);
    std::string childrenAfter;
    std::string linksAfter;
};

std::ostream& operator<<(std::ostream& out, const DictionaryCase& c) {
    return out << c.name;
}

class DictionaryBinding : public ListFixture, public ::testing::WithParamInterface<DictionaryCase> {};

// Bound as a, b, c over three children (Update form) or three copies (Append form).
TEST_P(DictionaryBinding, ChildrenFollowTheDictionaryByKey) {
    const DictionaryCase& c = GetParam();
    MakeContainer(c.form == Form::Update ? 3 : 0);
    rx::ReactiveDictionary<std::string, std::string> models;
    // Key and value are equal at first, so the text of a child also tells which key it belongs to.
    for (std::string key : {"a", "b", "c"}) models.Add(key, key);
    if (c.form == Form::Update)
        binder.UpdateAndSubscribeReactive(*container, models, Connector());
    else
        binder.AppendAndSubscribeReactive(*container, *templateView, models, Connector());
    EXPECT_EQ(Children(), "0:a 1:b 2:c");
    c.change(models);
    EXPECT_EQ(Children(), c.childrenAfter);
    EXPECT_EQ(Links(), c.linksAfter);
    ExpectLinksMatchChildren();
}

const DictionaryCase DictionaryCases[] = {
    {"RemovingAKeyLowersTheIndicesAboveIt", Form::Update,
     [](const auto& m) {
         // Removing b at index 1 must lower c from 2 to 1, or the Set would look for a third link
         // that no longer exists. The child keeps its old name, so the result is "0:a 2:C".
         m.Remove("b");
         m.Set("c", "C");  // c now sits at index 1
     },
     "0:a 2:C", "a C"},
    {"RemovingBThenCRemovesTheSecondLink", Form::Update,
     [](const auto& m) {
         // The second removal must use c's lowered index, 1. Its original index, 2, is past the
         // end of the two links left after b is gone.
         m.Remove("b");
         m.Remove("c");
     },
     "0:a", "a"},
    {"AKeyAddedAfterAResetIsTheFirstLink", Form::Update,
     [](const auto& m) {
         // Clear must also forget the key indices. The key a, added again, is then link 0 and its
         // view is named 0.
         m.Clear();
         m.Add("a", "again");
     },
     "0:again", "again"},
    {"TheAppendFormDestroysOnRemoveAndReset", Form::Append,
     [](const auto& m) {
         // Removing a lowers c from 2 to 1 before the Set. Clear then destroys the remaining
         // copies, so d is numbered from 0 again.
         m.Remove("a");
         m.Set("c", "C");
         m.Clear();
         m.Add("d", "d");
     },
     "0:d", "d"},
};

// The row name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, DictionaryBinding, ::testing::ValuesIn(DictionaryCases),
                         [](const auto& info) { return info.param.name; });

// Fixes the order inside a replace: the resources of the old model are let go before the connector
// fills the same view with the new one.
TEST_F(ListFixture, AReplaceReleasesTheOldModelBeforeTheConnectorRunsForTheNewOne) {
    MakeContainer(1);
    rx::ReactiveCollection<std::string> models({"A"});
    binder.UpdateAndSubscribeReactive(*container, models, Connector());
    // Kept to compare identity later: the same object must still be child 0, not a new copy with
    // the same text.
    engine::Ref<GameObject> view = container->GetChild(0)->gameObject();
    models.SetItem(0, "B");
    EXPECT_EQ(log, (std::vector<std::string>{"A add", "release A", "B replace"}));
    EXPECT_EQ(container->GetChild(0)->gameObject(), view.Get());
}

// The Update form gets no separate template, so its last view is hidden on removal and stays
// available. The next Add must show that one; a child count of 1 proves that no copy was made.
TEST_F(ListFixture, TheLastViewHiddenByARemoveIsTheOneTheNextAddShows) {
    MakeContainer(1);
    rx::ReactiveCollection<std::string> models({"A"});
    binder.UpdateAndSubscribeReactive(*container, models, Connector());
    engine::Ref<GameObject> view = container->GetChild(0)->gameObject();
    models.RemoveAt(0);
    models.Add("B");
    EXPECT_EQ(container->childCount(), 1);
    EXPECT_EQ(binder.Links()[0]->View()->gameObject(), view.Get());
    EXPECT_TRUE(view->activeSelf());
}

TEST_F(ListFixture, AfterDisposeTheCollectionReachesNoViewAndASecondDisposeFails) {
    MakeContainer(2);
    rx::ReactiveCollection<std::string> models({"A", "B"});
    binder.UpdateAndSubscribeReactive(*container, models, Connector());
    binder.Dispose();
    // Releases run in link order, and each model is released once.
    EXPECT_EQ(log, (std::vector<std::string>{"A add", "B add", "release A", "release B"}));
    // An add, a remove and a reset are all tried, since each is a separate notification that must
    // no longer arrive. The views keep their text and stay shown.
    models.Add("C");
    models.RemoveAt(0);
    models.Clear();
    EXPECT_EQ(Children(), "0:A 1:B");
    EXPECT_EQ(binder.Links().size(), 2u) << "the released links stay listed";
    EXPECT_THROW(binder.Dispose(), rx::ObjectDisposedException);
}

// Dispose leaves the three children in place, so the second binder finds them as ordinary
// children. It binds D to the first and hides the others, which still carry B and C because hiding
// does not touch the text.
TEST_F(ListFixture, ANewBinderReusesTheChildrenADisposedOneLeft) {
    MakeContainer(1);
    rx::ReactiveCollection<std::string> first({"A", "B", "C"});
    binder.UpdateAndSubscribeReactive(*container, first, Connector());
    binder.Dispose();
    Binder next;
    rx::ReactiveCollection<std::string> second({"D"});
    next.UpdateAndSubscribeReactive(*container, second, Connector());
    EXPECT_EQ(Children(), "0:D ~1:B ~2:C");
    second.Add("E");
    EXPECT_EQ(Children(), "0:D 1:E ~2:C");
    // Releases the links while the second collection still exists; as the later local, it would
    // otherwise be destroyed before this binder.
    next.Dispose();
}

// Unlike a reset of the collection in the Update form, the binder's own Clear keeps no hidden
// view. It also counts as the dispose, so a following Dispose throws.
TEST_F(ListFixture, ClearDestroysEveryViewAndDisposes) {
    MakeContainer(2);
    rx::ReactiveCollection<std::string> models({"A", "B"});
    binder.UpdateAndSubscribeReactive(*container, models, Connector());
    binder.Clear();
    EXPECT_EQ(container->childCount(), 0);
    EXPECT_THROW(binder.Dispose(), rx::ObjectDisposedException);
}

TEST_F(ListFixture, ALinkReleasedTwiceFailsNamingItsViewAndModel) {
    MakeContainer(1);
    // Builds a link by hand with nothing to release, so the second failure comes from the link
    // itself and not from a connector's disposable.
    Binder::Link link(container->GetChild(0)->GetComponent<VItem>(), "mail-7", rx::Disposable::Empty());
    link.Dispose();
    try {
        link.Dispose();
        FAIL() << "a second release must fail";
    } catch (const rx::ObjectDisposedException& error) {
        EXPECT_EQ(error.ObjectName(), "T0");
        EXPECT_NE(std::string(error.what()).find("mail-7"), std::string::npos) << error.what();
    }
}

TEST_F(ListFixture, AThrowingConnectorLeavesTheBinderConsistent) {
    MakeContainer(2);
    rx::ReactiveCollection<std::string> models({"A"});
    binder.UpdateAndSubscribeReactive(*container, models, Connector());
    // The Add had taken T1 for the new model. After the throw it must be hidden again under its
    // old name, and the state must be None, or later changes would start from a half-made link.
    EXPECT_THROW(models.Add("!"), std::runtime_error);
    EXPECT_EQ(binder.ModifyState(), State::None);
    EXPECT_EQ(Children(), "0:A ~T1:") << "the reused child is free again";
    // By this point the replace has already released A's link, and no new link takes its place.
    // The later RemoveAt must cope with that, because releasing a link twice throws.
    EXPECT_THROW(models.SetItem(0, "!"), std::runtime_error);
    EXPECT_EQ(binder.ModifyState(), State::None);
    throwingModel = "none";
    models.RemoveAt(0);  // the position's link is released once, without an error
    EXPECT_EQ(Links(), "");
    models.Add("B");
    EXPECT_EQ(Links(), "B");
    ExpectLinksMatchChildren();
}

TEST_F(ListFixture, AThrowingConnectorInADictionaryAddIndexesNoKey) {
    MakeContainer(0);
    rx::ReactiveDictionary<std::string, std::string> models;
    models.Add("a", "a");
    binder.AppendAndSubscribeReactive(*container, *templateView, models, Connector());
    // The failed key must not take an index. With a at 0, b has to land on 1, and the Set on b
    // below shows that its index and its link agree.
    EXPECT_THROW(models.Add("x", "!"), std::runtime_error);
    EXPECT_EQ(Children(), "0:a") << "no copy is left behind for the failed model";
    models.Add("b", "b");
    models.Remove("x");  // never bound: nothing to remove
    models.Set("b", "B");
    EXPECT_EQ(Children(), "0:a 1:B");
    EXPECT_EQ(Links(), "a B");
}

// Without a child there is nothing to reuse or copy, so the Update form throws before it makes a
// link. The message carries the container's name, List, and the dictionary overload refuses as
// well.
TEST_F(ListFixture, AContainerWithoutChildrenIsRefused) {
    MakeContainer(0);
    rx::ReactiveCollection<std::string> models({"A"});
    try {
        binder.UpdateAndSubscribeReactive(*container, models, Connector());
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Container List is empty. Need at least one child element.");
    }
    EXPECT_TRUE(binder.Links().empty());
    rx::ReactiveDictionary<std::string, std::string> keyed;
    EXPECT_THROW(binder.UpdateAndSubscribeReactive(*container, keyed, Connector()), ArgumentException);
}

// The one-shot operations.

TEST_F(ListFixture, StaticUpdateBindsTheFirstChildrenAndHidesTheRest) {
    // The static form leaves the names of existing children alone, whereas the binder renames
    // those it binds to their index.
    MakeContainer(5);
    const std::vector<std::string> models{"A", "B", "C"};
    std::vector<VItem*> views = CollectionInstantiator<>::Update<VItem>(
        *container, models, [](VItem* view, const std::string& model) { view->shown = model; });
    EXPECT_EQ(views.size(), 3u);
    EXPECT_EQ(Children(), "T0:A T1:B T2:C ~T3: ~T4:");
    // Four models on five children show T3 again, but without a connector nothing writes its text,
    // so it stays empty and the first three keep A, B and C.
    CollectionInstantiator<>::Update<VItem>(*container, std::vector<std::string>{"X", "Y", "Z", "W"});
    EXPECT_EQ(Children(), "T0:A T1:B T2:C T3: ~T4:") << "a null connector only shows and hides";
}

TEST_F(ListFixture, StaticUpdateCopiesChildZeroWhenThereAreTooFewChildren) {
    MakeContainer(1);
    const std::vector<int> models{1, 2, 3};
    // Copies are numbered among themselves and not by model: with one original child, model 2 gets
    // the copy ending in 0 and model 3 the one ending in 1.
    CollectionInstantiator<>::Update<VItem>(
        *container, models, [](VItem* view, const int& model) { view->shown = std::to_string(model); });
    EXPECT_EQ(Children(), "T0:1 T0(Clone)0:2 T0(Clone)1:3");
}

TEST_F(ListFixture, StaticOperationsRefuseTooFewViews) {
    // A list of views is a fixed set that cannot grow, so three models on two views throw, as they
    // do on an empty list. Fewer models than views are fine, and the spare views are hidden.
    MakeContainer(2);
    std::vector<VItem*> views{container->GetChild(0)->GetComponent<VItem>(),
                              container->GetChild(1)->GetComponent<VItem>()};
    const std::vector<std::string> three{"A", "B", "C"};
    try {
        CollectionInstantiator<>::Update<VItem>(views, three);
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Container have small elements.");
        EXPECT_EQ(error.ParamName(), "fixViews");
    }
    EXPECT_THROW(CollectionInstantiator<>::Update<VItem>(std::vector<VItem*>{}, three), ArgumentException);
    CollectionInstantiator<>::Update<VItem>(views, std::vector<std::string>{"A"},
                                            [](VItem* view, const std::string& m) { view->shown = m; });
    EXPECT_EQ(Children(), "T0:A ~T1:");
    auto* empty = GameObject::Create("Empty")->transform();
    EXPECT_THROW(CollectionInstantiator<>::Update<VItem>(*empty, three), ArgumentException);
}

TEST_F(ListFixture, GenerateAndAppendMakeNumberedShownCopies) {
    MakeContainer(0);
    // A negative count yields an empty result and no error. Had it made a copy, the comparison at
    // the end would list it.
    EXPECT_TRUE(CollectionInstantiator<>::Generate(*container, *templateView, -1).empty());
    std::vector<VItem*> views = CollectionInstantiator<>::Append<VItem>(
        *container, *templateView, std::vector<std::string>{"A", "B"},
        [](VItem* view, const std::string& model) { view->shown = model; });
    EXPECT_EQ(views.size(), 2u);
    // The copies come out shown although the template is hidden, and their numbers start at 0.
    EXPECT_EQ(Children(), "Template(Clone)0:A Template(Clone)1:B");
}

}  // namespace
