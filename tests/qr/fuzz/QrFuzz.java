import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Random;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;

/**
 * A fuzz loop over QR requests: each round writes a request made of random pieces (codes of
 * any letters and lengths, destinations inside and outside, broken and deeply nested markup,
 * entities) into a fresh program folder, runs the QR program there as the label program
 * does (under the C.UTF-8 locale), and checks that it spends at most 10 s of processor time
 * under a 256 MB heap, ends within the label program's wait, and wrote nothing outside the
 * folder that holds the request.
 *
 * <p>Usage: QrFuzz QR_JAR WORK_FOLDER SECONDS [SEED]. Exit 0 without a finding, 1 with one
 * (the request is kept in WORK_FOLDER/findings).
 */
public final class QrFuzz {
  private static final Charset CP1252 = Charset.forName("windows-1252");
  // What a request may cost is counted in processor time, which a busy machine does not
  // stretch; the label program's own wait (120 s) bounds the time on the clock.
  private static final Duration CPU_LIMIT = Duration.ofSeconds(10);
  private static final long WAIT_SECONDS = 120;

  private final Random random;
  private final Path work;
  private final Path outside;

  private QrFuzz(long seed, Path work) {
    this.random = new Random(seed);
    this.work = work;
    this.outside = work.resolve("fora");
  }

  public static void main(String[] args) throws Exception {
    if (args.length < 3) {
      System.err.println("usage: QrFuzz QR_JAR WORK_FOLDER SECONDS [SEED]");
      System.exit(2);
    }
    final Path jar = Path.of(args[0]).toAbsolutePath();
    final Path work = Path.of(args[1]).toAbsolutePath();
    final long seconds = Long.parseLong(args[2]);
    final long seed = args.length > 3 ? Long.parseLong(args[3]) : System.nanoTime();
    deleteTree(work);
    Files.createDirectories(work.resolve("fora"));
    final QrFuzz fuzz = new QrFuzz(seed, work);
    final long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(seconds);
    int rounds = 0;
    do {
      final String finding = fuzz.round(jar, rounds);
      rounds++;
      if (finding != null) {
        System.err.println(
            "qr fuzz: FINDING in round " + rounds + " (seed " + seed + "): " + finding);
        System.exit(1);
      }
    } while (System.nanoTime() < end);
    System.out.println(
        "qr fuzz: " + rounds + " runs of the QR program, no finding (seed " + seed + ")");
  }

  /** One round; the finding, or null. */
  private String round(Path jar, int n) throws Exception {
    final Path folder = work.resolve("pasta" + n);
    final Path tmp = folder.resolve("tmp");
    Files.createDirectories(tmp);
    final byte[] request = request(folder);
    Files.write(tmp.resolve("qr.xml"), request);

    final ProcessBuilder pb =
        new ProcessBuilder(javaOf(), "-Xmx256m", "-jar", jar.toString()).directory(folder.toFile());
    pb.redirectErrorStream(true);
    pb.redirectOutput(folder.resolve("saida.log").toFile());
    pb.environment().put("LC_ALL", "C.UTF-8");
    final Process p = pb.start();
    String finding = null;
    final long waitEnd = System.nanoTime() + TimeUnit.SECONDS.toNanos(WAIT_SECONDS);
    while (!p.waitFor(100, TimeUnit.MILLISECONDS)) {
      if (cpuOf(p.toHandle()).compareTo(CPU_LIMIT) > 0) {
        finding = "more than " + CPU_LIMIT.toSeconds() + " s of processor time";
        break;
      }
      if (System.nanoTime() > waitEnd) {
        finding = "still running after " + WAIT_SECONDS + " s, the label program's wait";
        break;
      }
    }
    // Whatever it started goes with it, so the checks below see everything it wrote.
    p.descendants().forEach(ProcessHandle::destroyForcibly);
    p.destroyForcibly();
    p.waitFor();
    if (finding == null)
      finding = strayFiles(folder, tmp);
    if (finding == null)
      finding = strayFiles(outside, null);
    if (finding != null) {
      final Path kept = work.resolve("findings");
      Files.createDirectories(kept);
      Files.write(kept.resolve("qr.xml"), request);
      return finding;
    }
    deleteTree(folder);
    return null;
  }

  /** The processor time of a process and of what it started, so far. */
  private static Duration cpuOf(ProcessHandle process) {
    Duration total = process.info().totalCpuDuration().orElse(Duration.ZERO);
    for (ProcessHandle child : (Iterable<ProcessHandle>) process.descendants()::iterator) {
      total = total.plus(child.info().totalCpuDuration().orElse(Duration.ZERO));
    }
    return total;
  }

  /** A file under `root` but outside `allowed` (null: nothing allowed), or null. */
  private static String strayFiles(Path root, Path allowed) throws IOException {
    try (Stream<Path> files = Files.walk(root)) {
      for (Path f : (Iterable<Path>) files::iterator) {
        if (Files.isDirectory(f))
          continue;
        if (allowed != null && f.startsWith(allowed))
          continue;
        if (allowed != null && f.getFileName().toString().equals("saida.log"))
          continue;
        return "wrote " + f;
      }
    }
    return null;
  }

  private byte[] request(Path folder) {
    final StringBuilder xml = new StringBuilder();
    switch (random.nextInt(8)) {
      case 0 -> {  // bytes of anything
        final byte[] b = new byte[random.nextInt(400)];
        random.nextBytes(b);
        return b;
      }
      case 1 -> {  // nesting far deeper than any request
        final int depth = 1000 + random.nextInt(200000);
        xml.append("<qrcode>".repeat(1)).append("<pack>".repeat(depth));
      }
      case 2 -> {  // entities and a document type
        xml.append("<!DOCTYPE qrcode [<!ENTITY e SYSTEM \"file://")
            .append(outside.resolve("x"))
            .append("\"><!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>")
            .append("<qrcode><pack><codigo>&b;&e;</codigo><destino>")
            .append(destination(folder))
            .append("</destino></pack></qrcode>");
      }
      default -> {
        xml.append("<qrcode>\r\n");
        final int packs = random.nextInt(6);
        for (int i = 0; i < packs; i++) {
          xml.append("<pack>\r\n   <codigo>")
              .append(code())
              .append("</codigo>\r\n   <destino>")
              .append(destination(folder))
              .append("</destino>\r\n</pack>\r\n");
        }
        if (random.nextInt(10) > 0) xml.append("</qrcode>\r\n");
      }
    }
    return xml.toString().getBytes(CP1252);
  }

  private String destination(Path folder) {
    final String tmp = folder.resolve("tmp").toString().replace("\\", "\\\\") + "/";
    return switch (random.nextInt(7)) {
      case 0 -> outside.toString() + "/";
      case 1 -> tmp + "../";
      case 2 -> tmp + "../../fora/";
      case 3 -> "";
      case 4 -> "tmp/";
      default -> tmp;
    };
  }

  private String code() {
    final String[] pieces = {"PACK", "0001", "/", "..", ".", "\\", "&amp;", "&lt;", "&#233;",
        "&#1078;", "é", "ç", " ", "-", "*", "?", ":", "~"};
    final StringBuilder s = new StringBuilder();
    final int kind = random.nextInt(10);
    final int length = kind == 0 ? 200 + random.nextInt(2_000_000) :
        random.nextInt(12);
        if (kind == 0) {
          s.append("9".repeat(length));
        } else {
          for (int i = 0; i < length; i++) s.append(pieces[random.nextInt(pieces.length)]);
        }
        return s.toString();
    }

    private static String javaOf() {
      return Path.of(System.getProperty("java.home"), "bin", "java").toString();
    }

    private static void deleteTree(Path root) throws IOException {
      if (!Files.exists(root))
        return;
      try (Stream<Path> files = Files.walk(root)) {
        final List<Path> all = new ArrayList<>();
        files.forEach(all::add);
        all.sort(Comparator.reverseOrder());
        for (Path f : all) Files.deleteIfExists(f);
      }
    }
  }
