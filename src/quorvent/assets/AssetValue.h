#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace quorvent::assets {

// One loaded value of any kind: none, a text, or a shared object. An object is read back as exactly
// the class it was stored as (a pointer to a derived class is stored as that base when converted
// first). The class may be only declared where a value is stored or read.
class AssetValue {
public:
    AssetValue() = default;
    AssetValue(std::nullptr_t) {}
    AssetValue(std::string text);
    AssetValue(const char* text);
    template <class T>
    AssetValue(std::shared_ptr<T> object) {
        static_assert(!std::is_const_v<T>, "assets are handed out for writing");
        if (object != nullptr) {
            m_type = &typeid(T*);
            m_object = std::move(object);
        }
    }

    // A null object counts as none.
    bool isNone() const { return m_object == nullptr; }
    bool isText() const { return is<std::string>(); }
    template <class T>
    bool is() const {
        return m_type != nullptr && *m_type == typeid(T*);
    }

    // The object when it was stored as a T, else null.
    template <class T>
    std::shared_ptr<T> as() const {
        return is<T>() ? std::static_pointer_cast<T>(m_object) : nullptr;
    }
    // The text, or null when the value is not a text.
    const std::string* text() const { return isText() ? static_cast<const std::string*>(m_object.get()) : nullptr; }

    // Whether both are none, or hold the same object.
    bool same(const AssetValue& other) const { return m_object == other.m_object; }

    // The text itself, "null" for none, "[object " + class name + "]" for an object.
    std::string toString() const;

private:
    std::shared_ptr<void> m_object;
    const std::type_info* m_type = nullptr;
};

} // namespace quorvent::assets
