#include "engine/core/ComponentReference.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace hr {
namespace {

// Data as a scene file would write it, with floats at their shortest.
std::string Compact(const json& j) {
    if (j.is_number_float()) return NumberText(j.get<double>());
    if (j.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + Compact(j[i]);
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        for (auto it = j.begin(); it != j.end(); ++it)
            s += (it == j.begin() ? "" : ", ") + json(it.key()).dump() + ": " + Compact(it.value());
        return s + "}";
    }
    return j.dump();
}

// A table cell: a pipe would end it early.
std::string Cell(std::string s) {
    for (std::size_t i = 0; (i = s.find('|', i)) != std::string::npos; i += 2) s.insert(i, "\\");
    return s;
}

std::string Code(const std::string& s) {
    return "`" + Cell(s) + "`";
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& e : v) s += (s.empty() ? "" : ", ") + e;
    return s;
}

std::string Accepts(const FieldInfo& f) {
    std::vector<std::string> parts;
    if (!f.values.empty()) parts.push_back(Join(f.values) + (f.namesScene ? " (in the build)" : ""));
    if (f.range) parts.push_back(RangeText(*f.range));
    if (f.namesPicture) parts.push_back("a picture under content/pictures");
    if (f.readOnly) parts.push_back("read-only");
    if (!f.checkRule.empty()) parts.push_back(f.checkRule);
    return Join(parts);
}

// The table of fields of a component or record type; `owner` holds the defaults.
void WriteFields(std::ostream& out, const Registry& r, const std::vector<FieldInfo>& fields,
                 const std::string& typeName, const void* owner) {
    out << "| field | kind | default | accepts |\n| --- | --- | --- | --- |\n";
    for (const FieldInfo& f : fields) {
        std::string name = Code(f.name);
        if (f.declaredIn != typeName) name += " (" + f.declaredIn + ")";
        json value;
        if (f.write) f.write(owner, value, r);
        out << "| " << name << " | " << Cell(f.kind ? f.kind(r) : "value") << " | "
            << (f.write ? Code(Compact(value)) : "") << " | " << Cell(Accepts(f)) << " |\n";
    }
    out << "\n";
}

void WriteType(std::ostream& out, const Registry& r, const ComponentType& t) {
    out << "## " << t.name << "\n\n";
    if (t.base) out << "Derives from " << t.base->name << ": its fields and operations come first.\n\n";
    if (!t.placeable)
        out << "A base type: scene data places the types that derive from it, not this one.\n\n";
    if (!t.fields.empty()) {
        const std::unique_ptr<Component> defaults = t.create();
        WriteFields(out, r, t.fields, t.name, static_cast<const void*>(defaults.get()));
    }
    if (!t.operations.empty()) {
        out << "| operation | argument | accepts |\n| --- | --- | --- |\n";
        for (const OperationInfo& o : t.operations) {
            std::string name = Code(o.name);
            if (o.declaredIn != t.name) name += " (" + o.declaredIn + ")";
            std::string accepts = o.range ? RangeText(*o.range) : "";
            if (!o.values.empty()) accepts = Join(o.values) + " (or " + accepts + ")";
            if (!o.checkRule.empty()) accepts += (accepts.empty() ? "" : "; ") + o.checkRule;
            out << "| " << name << " | " << (o.values.empty() ? ArgKindName(o.kind) : "enumeration") << " | "
                << Cell(accepts) << " |\n";
        }
        out << "\n";
    }
    if (t.fields.empty() && t.operations.empty()) out << "No fields and no operations.\n\n";
}

}  // namespace

void WriteComponentReference(std::ostream& out, const Registry& registry) {
    out << "# Component reference\n\n"
           "Every component type the game registers, with what its fields accept and what its operations\n"
           "take. Generated from the registry by `haulroad check --list`; do not edit it by hand. After a\n"
           "change to a registration, regenerate it with\n\n"
           "    build/debug/app/haulroad check --list > docs/components.md\n\n"
           "(a test fails while this file and the registry differ). How scene files use these names is in\n"
           "[content.md](content.md).\n\n"
           "- *kind*: what the value is written as; *default*: the value of a component the data says\n"
           "  nothing about; *accepts*: an enumeration's values (by name, or by number from 0), a range\n"
           "  (inclusive; for a vector or list, each number), or *read-only* (set by the game, shown by\n"
           "  `dump` and `expect field`, refused in scene data); and what is checked against the whole\n"
           "  scene once it is loaded (an objective that must fit its label, say).\n"
           "- A field or operation marked with another type's name comes from the type it derives from.\n"
           "- Every object also has the operation `SetActive` (bool).\n\n";
    std::vector<const ComponentType*> types;
    for (const auto& t : registry.Types()) types.push_back(t.get());
    std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
    for (const ComponentType* t : types) WriteType(out, registry, *t);
    if (registry.Records().empty()) return;
    std::vector<const RecordType*> records;
    for (const auto& rt : registry.Records()) records.push_back(rt.get());
    std::sort(records.begin(), records.end(), [](auto* a, auto* b) { return a->name < b->name; });
    out << "# Records\n\nPlain values with fields of their own, written as a JSON object in a field. Their "
           "fields\n"
           "accept what a component's do; an error in one names its place in the list\n"
           "(`carSpecifications[2].price`).\n\n";
    for (const RecordType* rt : records) {
        out << "## " << rt->name << "\n\n";
        if (rt->fields.empty())
            out << "No fields.\n\n";
        else
            WriteFields(out, registry, rt->fields, rt->name, rt->defaults.get());
    }
}

}  // namespace hr
