/*
 * Exercises core::Container alone, with no engine: binding by reference, by unique_ptr and by
 * shared_ptr, lookup along a chain of top containers, field injection, and the install, inject,
 * initialise sequence. The small types at the top are the objects being bound. Consumer and
 * Service name their injectable pointers in a static InjectFields, and injection fills what is
 * named there. The recording types append to one CallLog, so the order of the container's
 * callbacks can be compared as a list of strings. Most checks compare addresses, because the
 * question is which object a lookup hands out rather than what it holds.
 */
#include "core/Container.h"
#include "core/IComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace currency {
struct Wallets {
    int Amount = 0;
};
} // namespace currency

namespace {

struct Settings {
    bool On = true;
};

struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};

struct Service final : IService {
    explicit Service(int value) : _value(value) {}
    int Value() const override { return _value; }
    // Only fields named here take part in injection, so _value keeps what the constructor gave it.
    static void InjectFields(core::Inject<Service>& inject) { inject.Field("_wallets", &Service::_wallets); }
    currency::Wallets* _wallets = nullptr;

private:
    int _value;
};

struct Consumer {
    static void InjectFields(core::Inject<Consumer>& inject) {
        // The order is significant: fields are filled in the order listed, and one test relies on
        // _wallets being set before the lookup of Settings fails.
        inject.Field("_wallets", &Consumer::_wallets).Field("_settings", &Consumer::_settings);
    }
    currency::Wallets* _wallets = nullptr;
    // A pointer to const can be filled from a binding made for the non-const Settings.
    const Settings* _settings = nullptr;
};

struct CallLog {
    std::vector<std::string> Lines;
};

struct RecordingInstaller final : core::IInstaller {
    RecordingInstaller(CallLog& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Install(core::IContainer& container) override {
        _log.Lines.push_back("install " + _name);
        // With two of these installers the later Wallets replaces the earlier one, so injection
        // has to follow the last install for a consumer to hold the same pointer that a lookup
        // returns.
        container.Bind<currency::Wallets>(std::make_unique<currency::Wallets>());
    }
    CallLog& _log;
    std::string _name;
};

struct RecordingInitializable final : core::IInitializable {
    RecordingInitializable(CallLog& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Init() override { _log.Lines.push_back("init " + _name); }
    CallLog& _log;
    std::string _name;
};

// Notes at its Init whether the watched object had been injected by then.
struct InjectionWitness final : core::IInitializable {
    explicit InjectionWitness(const Consumer& watched) : _watched(watched) {}
    // Both pointers have to be set; a half-injected consumer counts as not injected.
    void Init() override { SawInjected = _watched._wallets != nullptr && _watched._settings != nullptr; }
    bool SawInjected = false;
    // Held by reference, so Init reads the consumer as it is at that moment, not as it was when
    // the witness was built.
    const Consumer& _watched;
};

// Three-level chain as the scenes build it: component container -> scene container -> app container.
struct Chain {
    // Members are built in declaration order and destroyed in reverse, so each container's top
    // exists before it and outlives it. Keep the order App, Scene, Local.
    core::Container App;
    core::Container Scene{&App};
    core::Container Local{&Scene};
};

TEST(ContainerTests, LookupsWalkUpTheChainOnlyAndLowerBindingsHideUpperOnes) {
    Chain chain;
    currency::Wallets appWallets{1};
    currency::Wallets sceneWallets{2};
    Settings settings;
    chain.App.Bind<currency::Wallets>(appWallets);
    chain.App.Bind<Settings>(settings);
    chain.Scene.Bind<currency::Wallets>(sceneWallets);

    EXPECT_EQ(chain.Local.Component<Settings>(), &settings);
    EXPECT_EQ(chain.Local.Component<currency::Wallets>(), &sceneWallets);
    // The scene's binding hides the upper one only from below; asked directly, the app container
    // still returns its own.
    EXPECT_EQ(chain.App.Component<currency::Wallets>(), &appWallets);

    Consumer onlyHere;
    chain.Scene.Bind<Consumer>(onlyHere);
    // Starts non-null so that the null check below proves the failed lookup cleared it.
    Consumer* found = &onlyHere;
    EXPECT_FALSE(chain.App.SafeGetComponent(found)); // never looks down the chain
    EXPECT_EQ(found, nullptr);
}

TEST(ContainerTests, MissingTypeRaisesWithTheFullNameButSafeGetReturnsFalse) {
    Chain chain;
    try {
        chain.Local.Component<currency::Wallets>();
        FAIL() << "expected InjectorException";
    } catch (const core::InjectorException& e) {
        EXPECT_STREQ(e.what(), "currency::Wallets is not at container");
    }
    // An unrelated non-null address that is never dereferenced: the failed call must overwrite it
    // with null. The flag starts as true for the same reason.
    currency::Wallets* wallets = reinterpret_cast<currency::Wallets*>(&chain);
    bool found = true;
    EXPECT_NO_THROW(found = chain.Local.SafeGetComponent(wallets));
    EXPECT_FALSE(found);
    EXPECT_EQ(wallets, nullptr);
}

TEST(ContainerTests, BindingTwiceKeepsTheSecondAndBindingNothingIsFound) {
    core::Container container;
    currency::Wallets first, second;
    container.Bind<currency::Wallets>(first);
    container.Bind<currency::Wallets>(second);
    EXPECT_EQ(container.Component<currency::Wallets>(), &second);

    // A null binding counts as present, so SafeGetComponent returns true with a null pointer. A
    // true result alone does not mean the pointer can be dereferenced.
    container.Bind<Settings>(nullptr);
    Settings* settings = nullptr;
    EXPECT_TRUE(container.SafeGetComponent(settings));
    EXPECT_EQ(settings, nullptr);
    EXPECT_EQ(container.Component<Settings>(), nullptr);
}

TEST(ContainerTests, BindsUnderTheGivenTypeNotTheObjectsOwn) {
    core::Container container;
    // The key is IService, yet Bind returns the concrete Service&, which lets the caller reach the
    // object after its ownership has moved into the container.
    Service& service = container.Bind<IService>(std::make_unique<Service>(7));
    EXPECT_EQ(container.Component<IService>(), &service);
    EXPECT_EQ(container.Component<IService>()->Value(), 7);
    Service* concrete = nullptr;
    EXPECT_FALSE(container.SafeGetComponent(concrete));
}

TEST(ContainerTests, AnObjectOfAnotherTypeIsATypeConversionError) {
    core::Container container;
    Settings settings;
    // Key and object type are passed separately here, so they can disagree: the lookup finds the
    // entry under Wallets and then fails to convert the Settings it holds.
    container.Bind(typeid(currency::Wallets), core::ObjectRef::Of<Settings>(&settings));
    EXPECT_THROW(container.Component<currency::Wallets>(), core::ComponentCastException);
    currency::Wallets* wallets = nullptr;
    // SafeGetComponent turns only absence into false; an entry of the wrong type still throws.
    EXPECT_THROW(container.SafeGetComponent(wallets), core::ComponentCastException);
    try {
        container.Component<currency::Wallets>();
    } catch (const core::ComponentCastException& e) {
        EXPECT_NE(std::string(e.what()).find("Settings"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("currency::Wallets"), std::string::npos) << e.what();
    }

    // A const object hands out const pointers only.
    const Settings fixed;
    container.Bind<const Settings>(fixed);
    EXPECT_EQ(container.Component<const Settings>(), &fixed);
    // typeid ignores top-level const, so both forms share one key. The entry is therefore found,
    // and the refusal is a conversion error rather than a missing type.
    EXPECT_THROW(container.Component<Settings>(), core::ComponentCastException);

    // ...and is never written by injection.
    core::Container other;
    currency::Wallets walletsHere;
    other.Bind<currency::Wallets>(walletsHere);
    const Consumer constant;
    other.Bind<const Consumer>(constant);
    other.Init();
    EXPECT_EQ(constant._wallets, nullptr);
}

TEST(ContainerTests, InitInstallsFirstThenInjectsBoundObjectsThenCallsInitialisablesOnce) {
    CallLog log;
    RecordingInstaller a(log, "a"), b(log, "b");
    core::Container app;
    Settings settings;
    app.Bind<Settings>(settings);
    core::Container container({&a, &b});
    // Attached before Init, because Settings is bound only in app and the consumer's _settings has
    // to be found there during injection.
    container.SetTopContainer(&app);
    RecordingInitializable first(log, "first"), second(log, "second");
    container.RegisterInitializable(first);
    container.RegisterInitializable(second);
    Consumer consumer;
    container.Bind<Consumer>(consumer);
    InjectionWitness witness(consumer);
    container.RegisterInitializable(witness);

    container.Init(); // never installed: runs the installers first
    // The repeated Init and the explicit Install add no lines: the log holds one line for each
    // installer and each recorder after all three calls.
    container.Init();
    container.Install();
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"install a", "install b", "init first", "init second"}));
    EXPECT_TRUE(container.IsInstalled());
    EXPECT_TRUE(container.IsInitialized());
    EXPECT_EQ(consumer._wallets, container.Component<currency::Wallets>());
    EXPECT_NE(consumer._wallets, nullptr);
    EXPECT_EQ(consumer._settings, &settings); // from the top container
    EXPECT_TRUE(witness.SawInjected) << "every bound object is injected before any Init";

    Consumer late;
    container.Bind<Consumer>(late);
    container.Init();
    EXPECT_EQ(late._wallets, nullptr); // bound after Init: not injected
}

TEST(ContainerTests, InjectByDeclaredOrConcreteTypeAndStopsAtTheFirstMissingType) {
    core::Container container;
    currency::Wallets wallets;
    container.Bind<currency::Wallets>(wallets);

    Consumer consumer;
    // There is no rollback: an exception leaves the consumer partly injected.
    EXPECT_THROW(container.Inject(consumer), core::InjectorException); // Settings missing
    EXPECT_EQ(consumer._wallets, &wallets);                            // set before the failure
    EXPECT_EQ(consumer._settings, nullptr);

    // Bound under its interface, the service is still injected with its own fields at Init.
    Service& service = container.Bind<IService>(std::make_unique<Service>(1));
    container.Init();
    EXPECT_EQ(service._wallets, &wallets);

    // Inject<T> uses the fields of T: the interface has none, so nothing changes.
    Service other(2);
    container.Inject<IService>(other);
    EXPECT_EQ(other._wallets, nullptr);
    container.Inject(other);
    EXPECT_EQ(other._wallets, &wallets);
}

// Reports its own destruction through the caller's flag. The flag must outlive the object, so the
// test declares its flags outside the block that holds the container.
struct Tracked {
    explicit Tracked(bool& destroyed) : _destroyed(destroyed) {}
    ~Tracked() { _destroyed = true; }
    bool& _destroyed;
};

TEST(ContainerTests, OwnedBindingsLiveAsLongAsTheContainerOrTheirOtherOwners) {
    bool ownedDestroyed = false;
    bool replacedDestroyed = false;
    auto shared = std::make_shared<Settings>();
    {
        core::Container container;
        container.Bind<Tracked>(std::make_unique<Tracked>(replacedDestroyed));
        EXPECT_TRUE(container.Component(typeid(Tracked)).IsOwning());
        container.Bind<Tracked>(std::make_unique<Tracked>(ownedDestroyed));
        EXPECT_TRUE(replacedDestroyed); // the replaced binding released its object
        EXPECT_FALSE(ownedDestroyed);
        container.Bind<Settings>(shared);
        // One owner is the local variable and the other is the binding; when the container goes,
        // the count falls from 2 to 1.
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_TRUE(ownedDestroyed);
    EXPECT_EQ(shared.use_count(), 1);
}

struct SelfBindingObject final : core::IComponent {
    // Binding *this by reference stores a non-owning entry. The component here is a local
    // variable, so an owning entry would destroy it a second time.
    void Register(core::IContainer& container) override { container.Bind<SelfBindingObject>(*this); }
};

TEST(ContainerTests, AComponentRegistersItselfWithoutBeingOwned) {
    core::Container container;
    SelfBindingObject component;
    component.Register(container);
    EXPECT_EQ(container.Component<SelfBindingObject>(), &component);
    EXPECT_FALSE(container.Component(typeid(SelfBindingObject)).IsOwning());
}

} // namespace

namespace {

TEST(ContainerTests, PlainValuesCanBeBoundToo) {
    core::Container container;
    int lives = 3;
    container.Bind<int>(lives);
    EXPECT_EQ(container.Component<int>(), &lives);
    // Lookup goes by exact type: a bound int does not answer a request for float, although the
    // language would convert the value.
    EXPECT_THROW(container.Component<float>(), core::InjectorException);
}

} // namespace
