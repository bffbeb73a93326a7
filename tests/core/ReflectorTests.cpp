/*
 * Checks that reflection lists a class's injectable fields and that a container fills them from
 * its bindings. The sample classes name their fields in a static InjectFields, and the derived one
 * pulls in its base's list partway through its own. One test reads the resulting list, the others
 * inject real objects and compare the stored pointers with the bound ones.
 */
#include "core/Container.h"
#include "core/Reflector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct A {};
struct B {};

class Base {
public:
    static void InjectFields(core::Inject<Base>& inject) { inject.Field("_a", &Base::_a); }
    A* GetA() const { return _a; }

private:
    A* _a = nullptr;
};

class Derived : public Base {
public:
    static void InjectFields(core::Inject<Derived>& inject) {
        // Fields<Base>() puts the base's fields in at this point of the chain, giving _b, _a,
        // _again; moving the call would change the expected order.
        inject.Field("_b", &Derived::_b).Fields<Base>().Field("_again", &Derived::_again);
    }
    B* GetB() const { return _b; }
    B* GetAgain() const { return _again; }

private:
    B* _b = nullptr;
    B* _again = nullptr;
};

struct Plain {
    A* NotMarked = nullptr;
};

std::vector<std::string> Names(const std::vector<core::FieldInfo>& fields) {
    std::vector<std::string> names;
    for (const core::FieldInfo& field : fields)
        names.push_back(field.Name);
    return names;
}

TEST(ReflectorTests, FieldsComeInDeclaredOrderIncludingPrivateAndBaseFieldsAndAreCached) {
    const auto& fields = core::Reflector::Reflect<Derived>();
    EXPECT_EQ(Names(fields), (std::vector<std::string>{"_b", "_a", "_again"}));
    EXPECT_EQ(fields[1].Type, std::type_index(typeid(A)));
    // Compares addresses, not contents: a second call must return the list already built.
    EXPECT_EQ(&core::Reflector::Reflect<Derived>(), &fields);
    EXPECT_TRUE(core::Reflector::Reflect<Plain>().empty());
}

TEST(ReflectorTests, InjectingSetsPrivateAndInheritedFields) {
    core::Container container;
    A a;
    B b;
    container.Bind<A>(a);
    container.Bind<B>(b);
    Derived derived;
    container.Inject(derived);
    EXPECT_EQ(derived.GetA(), &a);
    EXPECT_EQ(derived.GetB(), &b);
    EXPECT_EQ(derived.GetAgain(), &b);

    Plain plain; // no marked field: nothing changes, nothing is looked up
    core::Container empty;
    EXPECT_NO_THROW(empty.Inject(plain));
    EXPECT_EQ(plain.NotMarked, nullptr);
}

} // namespace

namespace {

TEST(ReflectorTests, AnObjectRefIsInjectedAsTheObjectItRefersTo) {
    core::Container container;
    A a;
    container.Bind<A>(a);
    Base base;
    // The container is handed the ref alone, so _a gets set only if injection goes through to the
    // object behind it.
    core::ObjectRef ref = core::ObjectRef::Of<Base>(&base);
    container.Inject(ref);
    EXPECT_EQ(base.GetA(), &a);
}

} // namespace
