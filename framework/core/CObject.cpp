/*
 * Keeps a process-wide table from class name to runtime class record, so objects can be looked up
 * and created by name. Static registration objects fill it: their constructors add an entry and
 * their destructors remove it, both under the table's mutex. CreateObject by name goes through
 * FromName to the record's creation function and gives null when the name or the function is
 * missing. IsDerivedFrom walks the chain of base records.
 */
#include "framework/core/CObject.h"

#include "framework/core/NeverDestroyed.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Every registered class by name. Modules register at load and unregister at unload,
// so the table never holds a record of a library that is gone.
struct ClassRegistry {
    std::mutex lock;
    std::unordered_map<std::string, const CRuntimeClass*> byName;
};

ClassRegistry& Registry()
{
    // A function-local static is built on first use, so registrations in other files that run
    // before this file's statics still find a built table.
    static NeverDestroyed<ClassRegistry> registry;
    return registry.Get();
}

} // namespace

// A constinit record is set up before any dynamic initializer runs. Its null creation function
// makes CreateObject give null for CObject.
constinit const CRuntimeClass CObject::classCObject{"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const CRuntimeClassRegistration s_registrationCObject(&CObject::classCObject);

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* pClass) : m_pClass(pClass)
{
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    // The first module to register a name keeps it.
    registry.byName.try_emplace(pClass->m_lpszClassName, pClass);
}

CRuntimeClassRegistration::~CRuntimeClassRegistration()
{
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    const auto found = registry.byName.find(m_pClass->m_lpszClassName);
    // Erases only when the entry is this very record, so a module whose duplicate name lost the
    // try_emplace cannot remove the first module's entry.
    if (found != registry.byName.end() && found->second == m_pClass) registry.byName.erase(found);
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName) return nullptr;
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    const auto found = registry.byName.find(lpszClassName);
    return found == registry.byName.end() ? nullptr : found->second;
}

std::unique_ptr<CObject> CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

std::unique_ptr<CObject> CRuntimeClass::CreateObject(const char* lpszClassName)
{
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Compares pointers, not names: for C derived from B derived from CObject, the walk visits C,
    // B and CObject.
    for (const CRuntimeClass* pClass = this; pClass; pClass = pClass->m_pBaseClass)
        if (pClass == pBaseClass) return TRUE;
    return FALSE;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

// Goes through the virtual GetRuntimeClass, so an override checks the derived class's own record.
BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }
