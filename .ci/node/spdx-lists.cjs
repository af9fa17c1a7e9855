// usage: node spdx-lists.cjs FILE BINARY PACKAGE=VERSION...
// Fails unless FILE is an SPDX 2.3 JSON document, made by a tool that names
// its version, that describes cmmdc under the MIT licence with BINARY's
// SHA-256, and says that cmmdc is statically linked with each package at
// its version, and nothing else, each with the licence concluded for it
// and none declared.
'use strict';
const fs = require('fs');
const crypto = require('crypto');
const [file, binary, ...wanted] = process.argv.slice(2);
const fail = (why) => {
  console.error(`${file}: ${why}`);
  process.exit(1);
};
const doc = JSON.parse(fs.readFileSync(file, 'utf8'));
if (doc.spdxVersion !== 'SPDX-2.3' || doc.dataLicense !== 'CC0-1.0') fail('not SPDX 2.3');
if (!/^urn:uuid:[0-9a-f-]{36}$/.test(doc.documentNamespace)) fail(`namespace ${doc.documentNamespace}`);
if (!/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(doc.creationInfo.created)) fail('no creation time');
const creators = doc.creationInfo.creators || [];
if (creators.length !== 1 || !/^Tool: cmmdc-notices-\d+\.\d+\.\d+$/.test(creators[0]))
  fail(`creators: expected "Tool: cmmdc-notices-VERSION"; found ${JSON.stringify(creators)}`);
const byId = new Map(doc.packages.map((p) => [p.SPDXID, p]));
const described = doc.relationships.filter((r) => r.relationshipType === 'DESCRIBES');
if (described.length !== 1 || byId.get(described[0].relatedSpdxElement)?.name !== 'cmmdc') fail('does not describe cmmdc');
const cmmdc = byId.get('SPDXRef-cmmdc');
if (cmmdc.licenseDeclared !== 'MIT') fail(`cmmdc's licence: expected MIT, found ${cmmdc.licenseDeclared}`);
const sha256 = crypto.createHash('sha256').update(fs.readFileSync(binary)).digest('hex');
const sums = (cmmdc.checksums || []).filter((c) => c.algorithm === 'SHA256').map((c) => c.checksumValue);
if (sums.length !== 1 || sums[0] !== sha256)
  fail(`cmmdc's SHA256: expected ${sha256}, that of ${binary}; found ${sums.join(', ') || 'none'}`);
const others = doc.relationships.filter((r) => r.spdxElementId === 'SPDXRef-cmmdc' && r.relationshipType !== 'STATIC_LINK');
if (others.length > 0) fail(`cmmdc ${others[0].relationshipType} ${others[0].relatedSpdxElement}, where only STATIC_LINK is expected`);
const contained = doc.relationships
  .filter((r) => r.spdxElementId === 'SPDXRef-cmmdc' && r.relationshipType === 'STATIC_LINK')
  .map((r) => byId.get(r.relatedSpdxElement));
for (const p of contained) {
  if (p.licenseDeclared !== 'NOASSERTION' || !p.licenseConcluded)
    fail(`${p.name}: expected a licenseConcluded and licenseDeclared NOASSERTION; found ${p.licenseConcluded}, ${p.licenseDeclared}`);
}
const linked = contained
  .map((p) => `${p.name}=${p.versionInfo}`)
  .sort();
if (JSON.stringify(linked) !== JSON.stringify([...wanted].sort()))
  fail(`cmmdc statically links ${linked.join(', ')}, not ${wanted.join(', ')}`);
console.log(`${file}: SPDX 2.3, MIT, the binary's SHA-256, cmmdc statically links ${linked.join(', ')}`);
