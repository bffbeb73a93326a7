#pragma once
// C++ cannot list a type's fields, so a type marks its injectable fields by naming them once:
//
//     class WalletDisplay {
//     public:
//         static void InjectFields(core::Inject<WalletDisplay>& inject) {
//             inject.Field("_wallets", &WalletDisplay::_wallets).Field("_settings",
//             &WalletDisplay::_settings);
//         }
//     private:
//         currency::Wallets* _wallets = nullptr;
//         const vibration::VibroSettings* _settings = nullptr;
//     };
//
// The order of the calls is the order of injection. A field is a pointer; it receives the object
// bound under its pointee type. Types without InjectFields have no injectable fields.

#include "core/FieldInfo.h"

#include <concepts>
#include <string_view>
#include <type_traits>
#include <vector>

namespace core {

/// The marker: the list a type's InjectFields fills with its injectable fields, in order.
template <class Owner>
class Inject {
public:
    explicit Inject(std::vector<FieldInfo>& fields) : _fields(fields) {}

    /// Marks `member` (a pointer field of Owner or of one of its bases) as injectable.
    template <class T, class C>
    Inject& Field(std::string_view name, T* C::*member) {
        static_assert(std::derived_from<Owner, C>,
                      "an injectable field must be a member of the type or of a base");
        T* Owner::*field = member;
        _fields.push_back(FieldInfo{std::string(name), std::type_index(typeid(std::remove_cv_t<T>)),
                                    [field](void* owner, const ObjectRef& value) {
                                        static_cast<Owner*>(owner)->*field = ObjectCast<T>(value);
                                    }});
        return *this;
    }

    /// Marks every injectable field of the base class Base, at this position of the order.
    template <class Base>
    Inject& Fields() {
        static_assert(std::derived_from<Owner, Base>, "Fields<Base> takes a base class of the type");
        std::vector<FieldInfo> inherited;
        Inject<Base> base(inherited);
        Base::InjectFields(base);
        for (FieldInfo& info : inherited) {
            _fields.push_back(FieldInfo{std::move(info.Name), info.Type,
                                        [set = std::move(info.Set)](void* owner, const ObjectRef& value) {
                                            set(static_cast<Base*>(static_cast<Owner*>(owner)), value);
                                        }});
        }
        return *this;
    }

private:
    std::vector<FieldInfo>& _fields;
};

template <class T>
concept HasInjectFields = requires(Inject<T>& inject) {
    T::InjectFields(inject);
};

} // namespace core

#include "core/Reflector.h"
