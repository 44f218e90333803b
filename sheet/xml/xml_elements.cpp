#include "sheet/xml/xml_elements.h"

#include <algorithm>

#include "sheet/xml/xml_bytes.h"

namespace kestravo::fast_xml {

const char* ElementReader::read_start_tag(const char* p, const char* e) {
    const char* q = p + 1;
    const char* name_end = read_name(q, e);
    if (name_end == nullptr) return nullptr;
    const std::string_view name(q, static_cast<std::size_t>(name_end - q));
    q = name_end;
    attributes_.clear();
    decoded_.clear();
    scratch.clear();
    bool empty = false;
    for (;;) {
        const char* gap = q;
        while (q != e && in(q, space)) ++q;
        if (q == e) return nullptr;
        if (*q == '>') {
            ++q;
            break;
        }
        if (*q == '/') {
            if (e - q < 2) return nullptr;
            if (q[1] != '>') fail(q, "'/' sin '>' en una etiqueta");
            q += 2;
            empty = true;
            break;
        }
        if (q == gap) fail(q, "falta un espacio antes del atributo");
        q = read_attribute(q, e);
        if (q == nullptr) return nullptr;
    }
    if (static_cast<std::size_t>(q - p) > kMaxXmlTagBytes) fail(p, "una etiqueta de más de 1 MiB");
    for (const Decoded& d : decoded_) {
        attributes_[d.attribute].value = std::string_view(scratch.data() + d.offset, d.size);
    }
    check_duplicates(p);
    for (XmlAttribute& a : attributes_) a.name = local_name(a.name);
    if (place != Place::content) place = empty ? Place::epilog : Place::content;
    if (!empty && open_sizes_.size() >= kMaxXmlDepth) fail(p, "más de 1000 elementos anidados");
    if (!empty) push_open(name);
    handler.start_element(local_name(name), attributes_);
    if (empty) handler.end_element(local_name(name));
    return q;
}

const char* ElementReader::read_end_tag(const char* p, const char* e) {
    const char* q = p + 2;
    const char* name_end = read_name(q, e);
    if (name_end == nullptr) return nullptr;
    const std::string_view name(q, static_cast<std::size_t>(name_end - q));
    q = name_end;
    while (q != e && in(q, space)) ++q;
    if (q == e) return nullptr;
    if (*q != '>') fail(q, "etiqueta de cierre mal formada");
    const std::string_view open = innermost_open();
    if (!same_name(name, open)) {
        fail(p, "la etiqueta de cierre '</" + std::string(name) + ">' no corresponde a '<" +
                    std::string(open) + ">'");
    }
    open_used_ -= open.size();
    open_sizes_.pop_back();
    if (open_sizes_.empty()) place = Place::epilog;
    handler.end_element(local_name(name));
    return q + 1;
}

const char* ElementReader::read_attribute(const char* p, const char* e) {
    const char* name_end = read_name(p, e);
    if (name_end == nullptr) return nullptr;
    const char* q = name_end;
    while (q != e && in(q, space)) ++q;
    if (q == e) return nullptr;
    if (*q != '=') fail(q, "falta '=' tras el nombre del atributo");
    ++q;
    while (q != e && in(q, space)) ++q;
    if (q == e) return nullptr;
    const char quote = *q;
    if (quote != '"' && quote != '\'') fail(q, "falta la comilla del valor del atributo");
    const char* const value = ++q;
    q = skip_attribute_run(q, e);
    if (q == e) return nullptr;
    const std::string_view name(p, static_cast<std::size_t>(name_end - p));
    if (*q == quote) {
        attributes_.push_back({name, std::string_view(value, static_cast<std::size_t>(q - value))});
        return q + 1;
    }
    return read_decoded_value(name, value, q, e, quote);
}

const char* ElementReader::read_decoded_value(std::string_view name, const char* value,
                                              const char* q, const char* e, char quote) {
    const std::size_t offset = scratch.size();
    const char* run = value;
    for (;;) {
        q = skip_attribute_run(q, e);
        if (q == e) return nullptr;
        const char c = *q;
        if (c == quote) break;
        if (c == '"' || c == '\'') {
            ++q;
            continue;
        }
        if (byte(q) >= 0x80) {
            char32_t code_point = 0;
            const int n = utf8_sequence(q, e, code_point);
            if (n < 0) return nullptr;
            if (n == 0) fail_character(q, n);
            q += n;
            continue;
        }
        if (c == '<') fail(q, "'<' dentro del valor de un atributo");
        scratch.append(run, q);
        if (c == '&') {
            q = read_reference(q, e, scratch);
            if (q == nullptr) return nullptr;
        } else if (c == '\t' || c == '\n') {
            scratch.push_back(' ');
            ++q;
        } else if (c == '\r') {
            if (e - q < 2) return nullptr;
            scratch.push_back(' ');
            q += q[1] == '\n' ? 2 : 1;
        } else {
            fail_character(q, 1);
        }
        run = q;
    }
    scratch.append(run, q);
    decoded_.push_back({attributes_.size(), offset, scratch.size() - offset});
    attributes_.push_back({name, {}});
    return q + 1;
}

void ElementReader::check_duplicates(const char* tag) {
    const std::size_t n = attributes_.size();
    if (n < 2) return;
    if (n <= 16) {
        for (std::size_t i = 1; i < n; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (same_name(attributes_[i].name, attributes_[j].name)) duplicate(tag, attributes_[i].name);
            }
        }
        return;
    }
    sorted_names_.clear();
    for (const XmlAttribute& a : attributes_) sorted_names_.push_back(a.name);
    std::sort(sorted_names_.begin(), sorted_names_.end());
    const auto same = std::adjacent_find(sorted_names_.begin(), sorted_names_.end());
    if (same != sorted_names_.end()) duplicate(tag, *same);
}

void ElementReader::duplicate(const char* tag, std::string_view name) const {
    fail(tag, "atributo duplicado '" + std::string(name) + "'");
}

std::vector<std::string> ElementReader::open_elements() const {
    std::vector<std::string> names;
    std::size_t at = 0;
    for (const std::size_t size : open_sizes_) {
        names.emplace_back(open_names_.data() + at, size);
        at += size;
    }
    return names;
}

}  // namespace kestravo::fast_xml
