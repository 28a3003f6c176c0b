"""The C++ headers of a compiled description: one of layouts and ids, one of the binary data."""

from hii.forms.default_image import default_image
from hii.translations import LANGUAGES

_BYTES_PER_ROW = 32


def _guid(guid):
    last = ", ".join(f"0x{byte:02X}" for byte in guid.bytes[8:])
    return f"{{0x{guid.time_low:08X}, 0x{guid.time_mid:04X}, 0x{guid.time_hi_version:04X}, {{{last}}}}}"


def _header(name, subject, includes, sections):
    lines = "".join(f"#include {include}\n" for include in includes)
    body = "\n".join(section for section in sections if section)
    return (
        f"// {subject} Generated from {name}.form.\n#pragma once\n\n{lines}\n"
        f"namespace forms::{name} {{\n\n{body}\n}}  // namespace forms::{name}\n"
    )


def _members(layout):
    end = 0
    for field in layout.fields.values():
        if field.offset > end:
            yield f"uint8_t Reserved{end}[{field.offset - end}];"
        yield f"{field.type.cpp_name} {field.name}{f'[{field.count}]' if field.count else ''};"
        end = field.offset + field.size
    if layout.size > end:
        yield f"uint8_t Reserved{end}[{layout.size - end}];"


def _structure(layout, constants=()):
    body = "".join(f"  {line}\n" for line in (*constants, *_members(layout)))
    size = f"static_assert(sizeof({layout.name}) == {layout.size});\n" if layout.size else ""
    return f"struct [[gnu::packed]] {layout.name} {{\n{body}}};\n{size}"


def _store(store, index):
    constants = [
        f"static constexpr EFI_GUID kGuid{_guid(store.guid)};",
        f'static constexpr char16_t kName[] = u"{store.variable_name}";',
        f"static constexpr uint32_t kAttributes = {store.attributes};",
    ]
    if store.id:
        constants.append(f"static constexpr uint16_t kStoreId = {store.id};")
    if index is not None:
        constants.append(f"static constexpr uint32_t kVariableIndex = {index};")
    return _structure(store.layout, constants)


def _constants(description):
    for name, tokens in description.constants.items():
        if [token.kind for token in tokens] == ["guid"]:
            yield f"inline constexpr EFI_GUID k{name}{_guid(tokens[0].value)};\n"
        elif [token.kind for token in tokens] == ["number"]:
            yield f"inline constexpr auto k{name} = {tokens[0].value}U;\n"


def _ids(namespace, ids):
    lines = "".join(
        f"inline constexpr uint16_t k{name} = {value};\n" for name, value in ids.items()
    )
    return f"namespace {namespace} {{\n{lines}}}  // namespace {namespace}\n" if ids else ""


def layout_header(name, form_set, setup_data):
    stores = form_set.stores.values()
    sections = [
        f"inline constexpr EFI_GUID kFormSetGuid{_guid(form_set.guid)};\n",
        "".join(_constants(form_set.description)),
        *map(_structure, form_set.structures.values()),
        *(_store(store, setup_data.variables.index_of_store(store)) for store in stores),
        _ids("form", {name: form.id for name, form in form_set.form_names.items()}),
        _ids("question", {name: each.id for name, each in form_set.question_names.items()}),
        _ids("string", form_set.strings.named),
    ]
    includes = ["<cstdint>", '"platform/uefi/ifr.h"']
    return _header(name, "The layouts and ids of a form set.", includes, sections)


def _array(name, data):
    rows = (data[start : start + _BYTES_PER_ROW] for start in range(0, len(data), _BYTES_PER_ROW))
    numbers = ",\n".join(",".join(map(str, row)) for row in rows)
    return f"alignas(8) inline constexpr uint8_t k{name}[] = {{\n{numbers}\n}};\n"


_SEEDED_STORE = """struct SeededStore {
  const char16_t* Name;
  EFI_GUID Guid;
  uint32_t Attributes;
  std::span<const uint8_t> Defaults;
};
"""


def _seeded_stores(form_set):
    names = {store.name: store for store in form_set.stores.values() if store.seeded}
    if not names:
        return []
    rows = "".join(
        f"    {{{name}::kName, {name}::kGuid, {name}::kAttributes, k{name}Defaults}},\n"
        for name in names
    )
    return [
        _array("DefaultImage", default_image(form_set)),
        *(
            _array(f"{name}Defaults", form_set.default_bytes(store))
            for name, store in names.items()
        ),
        _SEEDED_STORE,
        f"inline constexpr SeededStore kSeededStores[] = {{\n{rows}}};\n",
    ]


def _companions(package_lists):
    names = [f"Companion{number}" for number in range(len(package_lists))]
    if not names:
        return []
    table = ", ".join(f"k{name}" for name in names)
    return [
        *map(_array, names, package_lists),
        f"inline constexpr const uint8_t* kCompanionPackageLists[] = {{{table}}};\n",
    ]


def data_header(name, form_set, package_lists, blob):
    languages = ", ".join(f'"{code}"' for code in LANGUAGES)
    sections = [
        f"inline constexpr const char* kLanguages[] = {{{languages}}};\n",
        _array("PackageList", package_lists[0]),
        *_companions(package_lists[1:]),
        _array("SetupData", blob),
        *_seeded_stores(form_set),
    ]
    includes = ["<cstdint>", "<span>", f'"forms/{name}.h"']
    return _header(name, "The binary data of a form set.", includes, sections)
