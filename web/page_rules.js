// pubcvt's own rules and a rescue's as the page asks them of a pubcvt
// instance (through programCalls): names, what a file's first bytes say,
// an icon's picture and a library's listing, what each member of a disk is
// and which are unpacked, the names in a zip and NOT CONVERTED.txt. The
// picture workers ask them; the build asks the facts the page's own
// thread shows (web/page_facts.mjs); the Node tests ask them as both do.
const MEMBER_KINDS = ['picture', 'library', 'archive', 'other'];  // rescue/member_rules.h's MemberKind

export function pageRules(calls) {
  const { number, text, record, withMemory, readRecord, bytesAt, copyTo, layout } = calls;
  const iconSizes = record('icon_sizes', 'page_icon_sizes');
  return {
    inputName: (name) => text('page_input_name', name),
    outputName: (name, extension) => text('page_output_name', name, extension),
    shownName: (name) => text('page_shown_name', name),
    // What a file of `size` bytes whose first bytes are `head` says about
    // itself as an ART picture: { isArt, width, height, rows, stride }.
    artFacts(head, size) {
      const facts = withMemory([head.subarray(0, 8)], [], (place) => record('art_facts', 'page_art_facts', place, Math.min(size, 0xffffffff)));
      return { ...facts, isArt: facts.isArt === 1 };
    },
    // The header `head` (its 8 bytes) made to say `rows` rows.
    cutHeader: (head, rows) => withMemory([head.subarray(0, 8)], [], (place) => {
      number('page_art_cut_header', place, rows);
      return bytesAt(place, 8);
    }),
    iconRecordSizes: () => ({ name: iconSizes.nameRecord, shape: iconSizes.shapeRecord }),
    // The icon's ART file from its shape record (cut short at the file's
    // end, perhaps), or null when it is no drawing.
    iconArt: (shape) => withMemory([shape], [iconSizes.iconArt], (place, art) => {
      const size = number('page_icon_art', place, shape.length, art);
      return size ? bytesAt(art, size) : null;
    }),
    // `record` is a whole name record (iconRecordSizes().name bytes).
    iconFileBase: (base, iconNumber, nameRecord) => withMemory([nameRecord], [], (place) => text('page_icon_file_base', base, iconNumber, place)),
    iconName: (nameRecord) => withMemory([nameRecord], [], (place) => text('page_icon_name', place)),
    // How many icons icopik lists for files of these sizes, and how many
    // of them have a shape record: { listed, shown }.
    iconListing: (sdrSize, shpSize) => record('icon_listing', 'page_icon_listing', sdrSize, shpSize),
    // The preview of the ART picture `blob` in a box of `box` pixels
    // (web/page_preview.cpp), its rows read a piece of about 1 MB at a
    // time: its grey dots and sizes, or null for a file that is no
    // picture with pixels.
    async preview(blob, box, reverse) {
      const head = new Uint8Array(await blob.slice(0, 8).arrayBuffer());
      if (head.length < 8) return null;
      const factsSize = 4 * layout('preview_facts').length;
      const begun = withMemory([head], [factsSize],
        (place, facts) => (number('page_preview_begin', place, box, facts) ? readRecord('preview_facts', facts) : null));
      if (!begun) return null;
      const { width, height, stride, pictureWidth, pictureHeight } = begun;
      const pieceBytes = stride * Math.max(1, Math.floor((1 << 20) / stride));
      // The grey dots and the piece stay across the awaits: freed at the end however it ends.
      return withMemory([], [width * height, pieceBytes], async (grey, piece) => {
        for (let at = 8; at < blob.size; at += pieceBytes) {
          const bytes = new Uint8Array(await blob.slice(at, at + pieceBytes).arrayBuffer());
          copyTo(piece, bytes);
          number('page_preview_rows', piece, bytes.length, grey);
        }
        const rows = number('page_preview_end', reverse ? 1 : 0, grey);
        return { width, height, rows, grey: bytesAt(grey, width * height), pictureWidth, pictureHeight };
      });
    },
    // The plain sentence for a picture `name` of `size` bytes that was not
    // converted, from its first bytes `head` (up to 512); null for none.
    plainSentence: (name, head, size) => withMemory([head.subarray(0, 512)], [],
      (place) => text('page_plain_sentence', name, place, Math.min(head.length, 512), size)) || null,
    // What a failed picture's card says first: its plain sentence, else that pubcvt could not convert it.
    failureSentence: (shownName, sentence) => text('page_failure_sentence', shownName, sentence || ''),
    // 'picture', 'library', 'archive' or 'other', by the name; `streamed`
    // for a member of a file compressed on its own.
    memberKind: (name, streamed = false) => MEMBER_KINDS[number('page_member_kind', name, streamed ? 1 : 0)],
    isMacResource: (path) => number('page_is_mac_resource', path) === 1,
    isContainerType: (type) => number('page_is_container_type', type) === 1,
    isCompressedFile: (type) => number('page_is_compressed_file', type) === 1,
    archiveEndings: () => text('page_archive_endings').split(' '),
    // The formats pubcvt writes, in its help's order: [{ switch, extension, title, menuName }].
    formats: () => Array.from({ length: number('page_format_count') }, (_, i) => ({
      switch: text('page_format_field', i, 'switch'), extension: text('page_format_field', i, 'extension'),
      title: text('page_format_field', i, 'title'), menuName: text('page_format_field', i, 'menu_name') })),
    dropName: (label) => text('page_drop_name', label),
    // A library half `name` found in `folder`: { base, names, key }, `key`
    // the same for NAME.SDR and NAME.SHP of one folder, any letter case.
    libraryHalf: (folder, name) => ({ base: text('page_library_base', name), names: number('page_is_names_file', name) === 1,
      key: text('page_library_key', folder, name) }),
    // Which listed members ([{ index, path, size, encrypted, link }]) of an
    // archive `depth` deep to unpack, the page holding `held` bytes:
    // { wanted: [{ index, path, limit }], refused: [{ path, reason }], skipped, reserved }.
    chooseMembers(files, depth, streamed, held) {
      number('page_members_clear');
      for (const entry of files) number('page_member_add', entry.index, entry.path, entry.size, entry.encrypted ? 1 : 0, entry.link ? 1 : 0);
      const choice = record('member_choice', 'page_members_choose', depth, streamed ? 1 : 0, held);
      const paths = new Map(files.map((entry) => [entry.index, entry.path]));
      const wanted = Array.from({ length: choice.wanted }, (_, i) => record('wanted_member', 'page_member_wanted', i))
        .map(({ index, limit }) => ({ index, path: paths.get(index), limit }));
      const refused = Array.from({ length: choice.refused }, (_, i) => ({
        path: text('page_member_refused_path', i), reason: text('page_member_refused_reason', i) }));
      return { wanted, refused, skipped: choice.skipped, reserved: choice.reserved };
    },
    // The sentence for a member left out in its unpacking: { said } (7-Zip's
    // word on it) or { how: 'over' | 'missing' | 'failed' }.
    memberProblem: ({ said = '', how = '' }) => text('page_member_problem', said, how),
    // A name for a file saved alone, and the names of one zip's entries
    // (safe, then unique among them).
    fileName: (name) => text('page_file_name', name),
    zipPaths(paths) {
      number('page_unique_clear');
      return paths.map((path) => text('page_unique_path', text('page_zip_path', path)));
    },
    // NOT CONVERTED.txt's text from [{ path, name, error, sentence }] (a
    // picture that failed), [{ path, waiting: true }], [{ path, reason }]
    // (one left in its archive), [{ path, why }] (an archive not opened) and
    // [{ half: { folder, here, missing } }] (a library half whose other file
    // never came).
    notConvertedText(left) {
      number('page_left_out_clear');
      for (const one of left) {
        if (one.half) number('page_left_half', one.half.folder, one.half.here, one.half.missing);
        else if (one.why !== undefined) number('page_left_other', one.path, one.why);
        else if (one.reason !== undefined) number('page_left_in_archive', one.path, one.reason);
        else if (one.waiting) number('page_left_waiting', one.path);
        else number('page_left_picture', one.path, one.name, one.error, one.sentence || '');
      }
      return text('page_not_converted_text');
    },
  };
}
