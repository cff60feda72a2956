// The symbol tables of a built shared library, read from its file: the dynamic table (what the
// library exports to the programs that load it) and the full table (every named function and
// object, hidden ones included, for tests that reach inside a loaded library). 64-bit ELF only.
#pragma once

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ElfSymbols {

// The whole file (empty when it cannot be read), in one read: a built library with its debug
// information is tens of megabytes.
inline std::vector<char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<char> file(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(file.data(), static_cast<std::streamsize>(file.size()))) return {};
  return file;
}

struct Symbol {
  std::string name;
  std::uint64_t value = 0;  // the address relative to the library's load address
  bool defined = false;     // defined in this file, not only referenced
  bool global = false;      // global or weak binding (visible to the dynamic linker when in .dynsym)
};

// The symbols of the library's dynamic table (SHT_DYNSYM) or its full table (SHT_SYMTAB); empty
// when the file cannot be read, is no 64-bit ELF file or has no such table.
inline std::vector<Symbol> Read(const std::string& path, bool dynamic) {
  const std::vector<char> file = ReadFile(path);
  std::vector<Symbol> symbols;
  Elf64_Ehdr header{};
  if (file.size() < sizeof header) return symbols;
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return symbols;
  auto section = [&](std::size_t index) {
    Elf64_Shdr s{};
    const std::size_t at = header.e_shoff + index * sizeof s;
    if (index < header.e_shnum && at + sizeof s <= file.size()) std::memcpy(&s, file.data() + at, sizeof s);
    return s;
  };
  const Elf64_Word wanted = dynamic ? SHT_DYNSYM : SHT_SYMTAB;
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr table = section(i);
    if (table.sh_type != wanted) continue;
    const Elf64_Shdr names = section(table.sh_link);
    if (table.sh_offset + table.sh_size > file.size() || names.sh_offset + names.sh_size > file.size()) break;
    for (std::size_t at = sizeof(Elf64_Sym); at + sizeof(Elf64_Sym) <= table.sh_size; at += sizeof(Elf64_Sym)) {
      Elf64_Sym raw{};
      std::memcpy(&raw, file.data() + table.sh_offset + at, sizeof raw);
      if (raw.st_name >= names.sh_size) continue;
      const char* name = file.data() + names.sh_offset + raw.st_name;
      const int binding = ELF64_ST_BIND(raw.st_info);
      symbols.push_back({std::string(name, strnlen(name, names.sh_size - raw.st_name)), raw.st_value,
                         raw.st_shndx != SHN_UNDEF, binding == STB_GLOBAL || binding == STB_WEAK});
    }
    break;
  }
  return symbols;
}

// The functions the library's .init_array runs when it is loaded, in their order, by name (an
// empty name for an entry without a symbol). Entries that the dynamic linker fills in are read
// from their relative relocations (x86-64).
inline std::vector<std::string> LoadTimeFunctions(const std::string& path) {
  const std::vector<char> file = ReadFile(path);
  std::vector<std::string> order;
  Elf64_Ehdr header{};
  if (file.size() < sizeof header) return order;
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return order;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (header.e_shoff + sections.size() * sizeof(Elf64_Shdr) > file.size()) return order;
  std::memcpy(sections.data(), file.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  if (header.e_shstrndx >= sections.size()) return order;
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  // Relocated entries are zero in the file; their addends in .rela.dyn name the functions.
  std::vector<std::uint64_t> targets;
  const Elf64_Shdr* initArray = nullptr;
  for (const Elf64_Shdr& s : sections) {
    if (names.sh_offset + s.sh_name < file.size() &&
        std::strcmp(file.data() + names.sh_offset + s.sh_name, ".init_array") == 0) {
      initArray = &s;
    }
  }
  if (initArray == nullptr || initArray->sh_offset + initArray->sh_size > file.size()) return order;
  for (std::uint64_t at = 0; at + 8 <= initArray->sh_size; at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, file.data() + initArray->sh_offset + at, 8);
    targets.push_back(word);
  }
  for (const Elf64_Shdr& s : sections) {
    if (s.sh_type != SHT_RELA || s.sh_offset + s.sh_size > file.size()) continue;
    for (std::uint64_t at = 0; at + sizeof(Elf64_Rela) <= s.sh_size; at += sizeof(Elf64_Rela)) {
      Elf64_Rela r{};
      std::memcpy(&r, file.data() + s.sh_offset + at, sizeof r);
      if (ELF64_R_TYPE(r.r_info) != R_X86_64_RELATIVE || r.r_offset < initArray->sh_addr) continue;
      const std::uint64_t index = (r.r_offset - initArray->sh_addr) / 8;
      if (index < targets.size()) targets[index] = static_cast<std::uint64_t>(r.r_addend);
    }
  }
  // The last defined symbol at each target's address names it.
  const std::set<std::uint64_t> wanted(targets.begin(), targets.end());
  std::map<std::uint64_t, std::string> named;
  for (const Symbol& s : Read(path, false)) {
    if (s.defined && !s.name.empty() && wanted.count(s.value) != 0) named[s.value] = s.name;
  }
  for (std::uint64_t target : targets) order.push_back(named.count(target) != 0 ? named[target] : std::string());
  return order;
}

// The names the library exports: defined, global or weak symbols of its dynamic table.
inline std::vector<std::string> Exports(const std::string& path) {
  std::vector<std::string> names;
  for (const Symbol& s : Read(path, true)) {
    if (s.defined && s.global && !s.name.empty()) names.push_back(s.name);
  }
  return names;
}

// The address of a named function or object inside a library that is loaded from path, hidden
// ones included; anchor is any exported symbol of it (to find where it was loaded). Null when
// the library is not loaded or has no such symbol.
// The full table is read once per library file and kept for the process.
template <typename T>
T* FindInLoaded(const std::string& path, const char* anchor, const char* name) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* exported = ::dlsym(handle, anchor);
  ::dlclose(handle);
  Dl_info info{};
  if (exported == nullptr || ::dladdr(exported, &info) == 0) return nullptr;
  static std::map<std::string, std::vector<Symbol>> tables;
  auto table = tables.find(path);
  if (table == tables.end()) table = tables.emplace(path, Read(path, false)).first;
  for (const Symbol& s : table->second) {
    if (s.defined && s.name == name) {
      return reinterpret_cast<T*>(static_cast<char*>(info.dli_fbase) + s.value);
    }
  }
  return nullptr;
}

}  // namespace ElfSymbols
