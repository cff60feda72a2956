#include "platform/registry/registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file/wholefile.h"
#include "platform/win/codepage.h"
#include "platform/win/lasterror.h"

namespace {

constexpr LSTATUS kErrorKeyDeleted = 1018;
constexpr char kFileName[] = "registry.txt";
constexpr unsigned kFileMode = 0666;

struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Node {
  std::u16string name;
  std::vector<std::unique_ptr<Node>> children;  // creation order
  std::vector<Value> values;
};

char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

std::vector<std::u16string> SplitPath(const WCHAR* path) {
  std::vector<std::u16string> parts;
  if (path == nullptr) return parts;
  std::u16string current;
  for (const WCHAR* p = path; *p != 0; ++p) {
    if (*p == u'\\' || *p == u'/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

const char* RootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  return nullptr;
}

// ---- The store ------------------------------------------------------------------------------
class Store {
 public:
  std::mutex lock;

  void SetFile(const std::string& path) {
    file_ = path;
    loaded_ = false;
    roots_.clear();
    handles_.clear();
  }

  Node* Root(HKEY root) {
    const char* name = RootName(root);
    if (name == nullptr) return nullptr;
    Load();
    auto& node = roots_[name];
    if (!node) node = std::make_unique<Node>();
    return node.get();
  }

  // The key a handle stands for: root handle, or an opened one (whose key may have been deleted).
  bool Resolve(HKEY key, Node** node) {
    if (RootName(key) != nullptr) {
      *node = Root(key);
      return true;
    }
    auto it = handles_.find(reinterpret_cast<std::uintptr_t>(key));
    if (it == handles_.end()) return false;
    *node = Find(Root(it->second.root), it->second.path);
    return true;
  }

  bool HandlePath(HKEY key, HKEY* root, std::vector<std::u16string>* path) {
    if (RootName(key) != nullptr) {
      *root = key;
      path->clear();
      return true;
    }
    auto it = handles_.find(reinterpret_cast<std::uintptr_t>(key));
    if (it == handles_.end()) return false;
    *root = it->second.root;
    *path = it->second.path;
    return true;
  }

  static Node* Child(Node* node, const std::u16string& name) {
    for (auto& child : node->children) {
      if (SameName(child->name, name)) return child.get();
    }
    return nullptr;
  }

  static Node* Find(Node* node, const std::vector<std::u16string>& path) {
    for (const auto& part : path) {
      if (node == nullptr) return nullptr;
      node = Child(node, part);
    }
    return node;
  }

  HKEY NewHandle(HKEY root, std::vector<std::u16string> path) {
    const std::uintptr_t id = nextHandle_++;
    handles_[id] = Opened{root, std::move(path)};
    return reinterpret_cast<HKEY>(id);
  }

  bool CloseHandle(HKEY key) { return handles_.erase(reinterpret_cast<std::uintptr_t>(key)) == 1; }

  // Writes the whole tree through a temporary file; false when the file could not be written.
  bool Save() {
    const std::string path = FilePath();
    if (path.empty()) return true;  // no home: the store lives in memory only
    MakeParentFolders(path);
    std::ostringstream out;
    for (const auto& [rootName, node] : roots_) WriteNode(out, rootName, *node);
    // Through a temporary file of this writer's own, so that two processes saving at once never
    // publish a mix of their files. Readable by others, as a file the store makes always was.
    const std::string text = out.str();
    return platform::ReplaceFileContents(FromUtf8(path).c_str(), text.data(), text.size(), kFileMode).ok();
  }

 private:
  struct Opened {
    HKEY root;
    std::vector<std::u16string> path;
  };

  std::string FilePath() const {
    if (!file_.empty()) return file_;
    if (const char* env = std::getenv("DROVIKAN_REGISTRY"); env != nullptr && env[0] != 0) return env;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] != 0) {
      base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0) {
      base = std::string(home) + "/.local/share";
    } else {
      return "";
    }
    return base + "/Tesmoly/" + kFileName;
  }

  static void MakeParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
      ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
  }

  // Names in the file: UTF-8 with '%', '\\', '"', ']' and control bytes written as %XX.
  static std::string Escape(const std::u16string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : ToUtf8(text)) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < 0x20 || c == '%' || c == '\\' || c == '"' || c == ']') {
        out += '%';
        out += digits[u >> 4];
        out += digits[u & 15];
      } else {
        out += c;
      }
    }
    return out;
  }

  static std::u16string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return FromUtf8(out);
  }

  static std::string Hex(const std::vector<BYTE>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (BYTE b : data) out += digits[b >> 4], out += digits[b & 15];
    return out;
  }

  static void WriteNode(std::ostringstream& out, const std::string& path, const Node& node) {
    out << '[' << path << "]\n";
    for (const Value& v : node.values) out << '"' << Escape(v.name) << "\"=" << v.type << ':' << Hex(v.data) << '\n';
    for (const auto& child : node.children) WriteNode(out, path + "\\" + Escape(child->name), *child);
  }

  static std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
      if (c == separator) parts.emplace_back();
      else parts.back() += c;
    }
    return parts;
  }

  void Load() {
    if (loaded_) return;
    loaded_ = true;
    std::ifstream file(FilePath(), std::ios::binary);
    if (!file) return;
    std::string line;
    Node* current = nullptr;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        current = LoadKey(line.substr(1, line.size() - 2));
      } else if (current != nullptr && line.size() >= 2 && line.front() == '"') {
        LoadValue(current, line);
      }
    }
  }

  Node* LoadKey(const std::string& path) {
    std::vector<std::string> parts = Split(path, '\\');
    auto& root = roots_[parts[0]];
    if (!root) root = std::make_unique<Node>();
    Node* node = root.get();
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::u16string name = Unescape(parts[i]);
      Node* child = Child(node, name);
      if (child == nullptr) {
        node->children.push_back(std::make_unique<Node>());
        child = node->children.back().get();
        child->name = name;
      }
      node = child;
    }
    return node;
  }

  static void LoadValue(Node* node, const std::string& line) {
    // "name"=type:hex
    size_t end = 1;
    while (end < line.size() && line[end] != '"') ++end;
    if (end + 2 >= line.size() || line[end + 1] != '=') return;
    Value value;
    value.name = Unescape(line.substr(1, end - 1));
    const std::string rest = line.substr(end + 2);
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) return;
    value.type = static_cast<DWORD>(std::strtoul(rest.substr(0, colon).c_str(), nullptr, 10));
    const std::string hex = rest.substr(colon + 1);
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      value.data.push_back(static_cast<BYTE>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    }
    node->values.push_back(std::move(value));
  }

  std::string file_;
  bool loaded_ = false;
  std::map<std::string, std::unique_ptr<Node>> roots_;
  std::map<std::uintptr_t, Opened> handles_;
  std::uintptr_t nextHandle_ = 0x1000;
};

Store& TheStore() {
  static Store* store = new Store();  // lives for the process; never destroyed
  return *store;
}

Value* FindValue(Node* node, const WCHAR* valueName) {
  const std::u16string name = valueName != nullptr ? valueName : u"";
  for (Value& v : node->values) {
    if (SameName(v.name, name)) return &v;
  }
  return nullptr;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  HKEY root = nullptr;
  std::vector<std::u16string> path;
  if (!store.HandlePath(key, &root, &path)) return ERROR_INVALID_HANDLE;
  for (auto& part : SplitPath(subKey)) path.push_back(part);
  if (Store::Find(store.Root(root), path) == nullptr) return ERROR_FILE_NOT_FOUND;
  *result = store.NewHandle(root, std::move(path));
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                        DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  HKEY root = nullptr;
  std::vector<std::u16string> path;
  if (!store.HandlePath(key, &root, &path)) return ERROR_INVALID_HANDLE;
  Node* node = Store::Find(store.Root(root), path);
  if (node == nullptr) return kErrorKeyDeleted;
  bool created = false;
  for (auto& part : SplitPath(subKey)) {
    Node* child = Store::Child(node, part);
    if (child == nullptr) {
      node->children.push_back(std::make_unique<Node>());
      child = node->children.back().get();
      child->name = part;
      created = true;
    }
    node = child;
    path.push_back(part);
  }
  if (created && !store.Save()) return ERROR_WRITE_FAULT;
  if (disposition != nullptr) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = store.NewHandle(root, std::move(path));
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  if (RootName(key) != nullptr) return ERROR_SUCCESS;
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  return store.CloseHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  Node* node = nullptr;
  if (!store.Resolve(key, &node)) return ERROR_INVALID_HANDLE;
  if (node == nullptr) return kErrorKeyDeleted;
  const Value* value = FindValue(node, valueName);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = value->type;
  const DWORD needed = static_cast<DWORD>(value->data.size());
  if (data == nullptr) {
    if (size != nullptr) *size = needed;
    return ERROR_SUCCESS;
  }
  if (size == nullptr) return ERROR_INVALID_PARAMETER;
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed != 0) std::memcpy(data, value->data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
  if (type == REG_DWORD && size != sizeof(DWORD)) return ERROR_INVALID_PARAMETER;
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  Node* node = nullptr;
  if (!store.Resolve(key, &node)) return ERROR_INVALID_HANDLE;
  if (node == nullptr) return kErrorKeyDeleted;
  Value* value = FindValue(node, valueName);
  if (value == nullptr) {
    node->values.push_back(Value{valueName != nullptr ? valueName : u"", type, {}});
    value = &node->values.back();
  }
  value->type = type;
  value->data.assign(data, data + size);
  return store.Save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  Node* node = nullptr;
  if (!store.Resolve(key, &node)) return ERROR_INVALID_HANDLE;
  if (node == nullptr) return kErrorKeyDeleted;
  Value* value = FindValue(node, valueName);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  node->values.erase(node->values.begin() + (value - node->values.data()));
  return store.Save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

namespace {

LSTATUS DeleteKey(HKEY key, LPCWSTR subKey, bool tree) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  HKEY root = nullptr;
  std::vector<std::u16string> path;
  if (!store.HandlePath(key, &root, &path)) return ERROR_INVALID_HANDLE;
  for (auto& part : SplitPath(subKey)) path.push_back(part);
  if (path.empty()) return ERROR_ACCESS_DENIED;  // a root is never deleted
  const std::u16string last = path.back();
  path.pop_back();
  Node* parent = Store::Find(store.Root(root), path);
  Node* node = parent != nullptr ? Store::Child(parent, last) : nullptr;
  if (node == nullptr) return ERROR_FILE_NOT_FOUND;
  if (!tree && !node->children.empty()) return ERROR_ACCESS_DENIED;
  for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
    if (it->get() == node) {
      parent->children.erase(it);
      break;
    }
  }
  return store.Save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

}  // namespace

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, false); }
LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, true); }

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, LPWSTR, DWORD*, void*) {
  if (name == nullptr || nameLength == nullptr) return ERROR_INVALID_PARAMETER;
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  Node* node = nullptr;
  if (!store.Resolve(key, &node)) return ERROR_INVALID_HANDLE;
  if (node == nullptr) return kErrorKeyDeleted;
  if (index >= node->children.size()) return ERROR_NO_MORE_ITEMS;
  const std::u16string& childName = node->children[index]->name;
  if (childName.size() + 1 > *nameLength) {
    *nameLength = static_cast<DWORD>(childName.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::memcpy(name, childName.c_str(), (childName.size() + 1) * sizeof(WCHAR));
  *nameLength = static_cast<DWORD>(childName.size());
  return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                      DWORD* size) {
  if (name == nullptr || nameLength == nullptr) return ERROR_INVALID_PARAMETER;
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  Node* node = nullptr;
  if (!store.Resolve(key, &node)) return ERROR_INVALID_HANDLE;
  if (node == nullptr) return kErrorKeyDeleted;
  if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& value = node->values[index];
  if (value.name.size() + 1 > *nameLength) {
    *nameLength = static_cast<DWORD>(value.name.size() + 1);
    return ERROR_MORE_DATA;
  }
  if (data != nullptr && size != nullptr && value.data.size() > *size) {
    *size = static_cast<DWORD>(value.data.size());
    return ERROR_MORE_DATA;
  }
  std::memcpy(name, value.name.c_str(), (value.name.size() + 1) * sizeof(WCHAR));
  *nameLength = static_cast<DWORD>(value.name.size());
  if (type != nullptr) *type = value.type;
  // An empty value copies nothing (its storage may be null).
  if (data != nullptr && size != nullptr && !value.data.empty()) std::memcpy(data, value.data.data(), value.data.size());
  if (size != nullptr) *size = static_cast<DWORD>(value.data.size());
  return ERROR_SUCCESS;
}

void SetRegistryFileForTesting(const std::string& path) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  store.SetFile(path);
}
